// The audio manager: a background-music channel and a sound-effect channel, each
// with a base volume that scales every sound played on it.
#pragma once

#include <functional>

#include "engine/resources.h"

namespace trovik::platform {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays music. Without duplicate playback a request for the clip already
  // playing keeps it running instead of restarting it. An empty clip does nothing.
  virtual void PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                       bool allowDuplicate) = 0;
  virtual void StopBgm() = 0;
  // Plays a sound effect; onComplete (if any) runs when it ends. An empty clip does nothing.
  virtual void PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                      std::function<void()> onComplete) = 0;
  virtual void SetBgmBaseVolume(float volume) = 0;
  virtual void SetSeBaseVolume(float volume) = 0;
  virtual float bgmBaseVolume() const = 0;
  virtual float seBaseVolume() const = 0;
  // Application pause and resume of both channels.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

}  // namespace trovik::platform
