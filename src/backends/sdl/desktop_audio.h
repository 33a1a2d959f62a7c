// Sound for the desktop: a music channel and sound-effect channels through
// SDL_mixer (WAV and OGG), or silence when the machine has no sound device.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_ptr.h"
#include "platform/audio.h"

namespace trovik::sdl {

class DesktopAudio : public platform::Audio {
 public:
  // Once per frame on the main thread: starts delayed sounds that are due and
  // runs the completion callbacks of sounds that ended.
  virtual void Update() {}
  virtual bool silent() const = 0;
};

// A sound's delay in milliseconds. Past kMaxSoundDelaySeconds (a day) the delay
// is a day: a larger float would overflow the conversion. Not a number, or
// not positive: none.
inline constexpr float kMaxSoundDelaySeconds = 86400.0f;
std::uint64_t DelayMilliseconds(float seconds);

// Opens the default sound device. Without one (no audio driver, a headless
// machine) the result is silent audio, with one warning line; it never fails.
std::unique_ptr<DesktopAudio> OpenDesktopAudio();

// Plays nothing; keeps the volumes and the pause state; a sound is over at once.
class SilentAudio : public DesktopAudio {
 public:
  void PlayBgm(const AudioClipHandle&, float, float, float, bool, bool) override {}
  void StopBgm() override {}
  void PlaySe(const AudioClipHandle& clip, float, float, float, bool, std::function<void()> onComplete) override {
    if (clip && onComplete) onComplete();
  }
  void SetBgmBaseVolume(float v) override { bgm_ = v; }
  void SetSeBaseVolume(float v) override { se_ = v; }
  float bgmBaseVolume() const override { return bgm_; }
  float seBaseVolume() const override { return se_; }
  void Pause() override { pause_.application = true; }
  void Resume() override { pause_.application = false; }
  void PauseBgm() override { pause_.bgm = true; }
  void ResumeBgm() override { pause_.bgm = false; }
  void PauseSe() override { pause_.se = true; }
  void ResumeSe() override { pause_.se = false; }
  platform::AudioPauseState pauseState() const override { return pause_; }
  bool silent() const override { return true; }

 private:
  float bgm_ = 1, se_ = 1;
  platform::AudioPauseState pause_;
};

class MixerAudio : public DesktopAudio {
 public:
  // Call only once SDL_mixer has opened the device (see OpenDesktopAudio).
  MixerAudio();
  ~MixerAudio() override;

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
  void Update() override;
  bool silent() const override { return false; }
  // Decoded effects held: those of live clips and those still playing.
  std::size_t heldEffects() const { return chunks_.size() + retired_.size(); }

 private:
  struct PendingSound {
    AudioClipHandle clip;
    std::uint64_t dueMs = 0;
    float volumeRate = 1;
    bool loop = false;
    bool bgm = false;
    std::function<void()> onComplete;
  };
  struct PlayingSe {
    float volumeRate = 1;
    std::function<void()> onComplete;
  };

  void StartBgm(const AudioClipHandle& clip, float volumeRate, bool loop);
  void StartSe(const AudioClipHandle& clip, float volumeRate, bool loop, std::function<void()> onComplete);
  Mix_Chunk* Chunk(const AudioClipHandle& clip);
  // Frees the chunks of clips that are gone, once no channel plays them.
  void DropReleasedChunks();
  bool ChunkPlaying(const Mix_Chunk* chunk) const;
  void ReportOnce(const std::string& text);
  // Brings the mixer's pause of each channel in line with pause_.
  void ApplyPause();

  float bgmBase_ = 1, seBase_ = 1;
  float bgmRate_ = 1;
  platform::AudioPauseState pause_;
  std::string bgmPath_;  // the clip playing or waiting to play on the music channel
  // The music is decoded as it plays, from these checked bytes: they outlive music_.
  std::vector<unsigned char> musicBytes_;
  MusicPtr music_;
  // Effects by clip, while the clip lives; a chunk whose clip is gone waits in
  // retired_ until no channel plays it (freeing a chunk halts its channels).
  std::map<const AudioClip*, std::pair<std::weak_ptr<const AudioClip>, ChunkPtr>> chunks_;
  std::vector<ChunkPtr> retired_;
  std::vector<PendingSound> pending_;
  std::map<int, PlayingSe> playing_;  // by mixer channel
  std::vector<std::function<void()>> finished_;
  std::vector<std::string> reported_;
};

}  // namespace trovik::sdl
