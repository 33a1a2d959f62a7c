// The audio manager: a background-music channel and a sound-effect channel, each
// with a base volume that scales every sound played on it.
#pragma once

#include <functional>

#include "engine/resources.h"

namespace trovik::platform {

// Who holds the channels still. Two independent reasons can hold a channel: the
// application pause (the app is in the background) and the channel's own pause
// (the game stops the music for a video, say). A channel plays only when neither
// holds it, so an ad closing while the app is in the background does not bring
// the sound back, and the app returning does not end a pause the game asked for.
struct AudioPauseState {
  bool application = false;
  bool bgm = false;  // the music channel's own pause
  bool se = false;   // the sound-effect channel's own pause

  bool bgmHeld() const { return application || bgm; }
  bool seHeld() const { return application || se; }
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays music. Without duplicate playback a request for the clip already
  // playing keeps it running instead of restarting it. An empty clip does nothing.
  // Music started while the channel is held starts held.
  virtual void PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                       bool allowDuplicate) = 0;
  virtual void StopBgm() = 0;
  // Plays a sound effect; onComplete (if any) runs when it ends. An empty clip does nothing.
  // An effect started while the channel is held starts held.
  virtual void PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                      std::function<void()> onComplete) = 0;
  virtual void SetBgmBaseVolume(float volume) = 0;
  virtual void SetSeBaseVolume(float volume) = 0;
  virtual float bgmBaseVolume() const = 0;
  virtual float seBaseVolume() const = 0;
  // Application pause and resume of both channels (the app goes to the
  // background and returns). Independent of the channels' own pauses below.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The music channel's own pause and resume.
  virtual void PauseBgm() = 0;
  virtual void ResumeBgm() = 0;
  // The sound-effect channel's own pause and resume (every effect playing).
  virtual void PauseSe() = 0;
  virtual void ResumeSe() = 0;
  virtual AudioPauseState pauseState() const = 0;
};

}  // namespace trovik::platform
