// Audio that plays nothing and remembers every request, so tests and the
// headless runner can see what would have sounded and at which volume.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace trovik::headless {

struct AudioRequest {
  enum class Channel { Bgm, Se } channel;
  std::string clip;  // content path
  float volumeRate = 1;
  float delay = 0;
  float pitch = 1;
  bool loop = false;
};

class RecordingAudio : public platform::Audio {
 public:
  void PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
               bool allowDuplicate) override;
  void StopBgm() override { currentBgm_.clear(); }
  void PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
              std::function<void()> onComplete) override;
  void SetBgmBaseVolume(float v) override { bgmVolume_ = v; }
  void SetSeBaseVolume(float v) override { seVolume_ = v; }
  float bgmBaseVolume() const override { return bgmVolume_; }
  float seBaseVolume() const override { return seVolume_; }
  void Pause() override { pause_.application = true; }
  void Resume() override { pause_.application = false; }
  void PauseBgm() override { pause_.bgm = true; }
  void ResumeBgm() override { pause_.bgm = false; }
  void PauseSe() override { pause_.se = true; }
  void ResumeSe() override { pause_.se = false; }
  platform::AudioPauseState pauseState() const override { return pause_; }

  const std::vector<AudioRequest>& requests() const { return requests_; }
  const std::string& currentBgm() const { return currentBgm_; }
  // Whether any sound is held, for whatever reason.
  bool paused() const { return pause_.bgmHeld() || pause_.seHeld(); }

 private:
  std::vector<AudioRequest> requests_;
  std::string currentBgm_;
  float bgmVolume_ = 1;
  float seVolume_ = 1;
  platform::AudioPauseState pause_;
};

}  // namespace trovik::headless
