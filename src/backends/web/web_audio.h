// Sound in the browser: the music channel and the sound-effect channel each on
// an AudioContext of their own, so that either can be held (suspended) with
// its sounds where they are. Sounds are decoded here (sound_decode.h) and
// handed to the page as AudioBuffers, once per clip.
//
// Browsers start audio only from a user gesture: the contexts exist from the
// start (sounds asked for before are queued in them) and run from the first
// touch, click or key on (Unlock), unless a pause holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace trovik::web {

class WebAudio : public platform::Audio {
 public:
  WebAudio();
  ~WebAudio() override;

  // From inside a user-gesture handler: lets the contexts run.
  static void Unlock();
  // Once per frame: runs the completion callbacks of effects that ended.
  void Update();

  void PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
               bool allowDuplicate) override;
  void StopBgm() override;
  void PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
              std::function<void()> onComplete) override;
  void SetBgmBaseVolume(float volume) override;
  void SetSeBaseVolume(float volume) override;
  float bgmBaseVolume() const override { return bgmBase_; }
  float seBaseVolume() const override { return seBase_; }
  void Pause() override;
  void Resume() override;
  void PauseBgm() override;
  void ResumeBgm() override;
  void PauseSe() override;
  void ResumeSe() override;
  platform::AudioPauseState pauseState() const override { return pause_; }

  // Called by the page when an effect's source has ended.
  void OnEffectEnded(int id);

 private:
  // The page's buffer id for a clip; 0 when it cannot be decoded (reported once).
  int Buffer(const AudioClipHandle& clip);
  void ApplyPause();

  float bgmBase_ = 1, seBase_ = 1;
  float bgmRate_ = 1;
  platform::AudioPauseState pause_;
  std::string bgmPath_;
  std::map<std::string, int> buffers_;  // by clip file
  std::map<int, std::function<void()>> playing_;  // effect id: completion
  std::vector<std::function<void()>> finished_;
  std::set<std::string> reported_;
  int nextBuffer_ = 1;
  int nextEffect_ = 1;
};

}  // namespace trovik::web
