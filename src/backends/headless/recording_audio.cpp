/*
 * Appends accepted play requests in call order; a null clip leaves no trace.
 */
#include "backends/headless/recording_audio.h"

namespace trovik::headless {

void RecordingAudio::PlayBgm(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                             bool allowDuplicate) {
  if (!clip) return;
  // Compares with the last accepted path, which stays set until StopBgm clears it, so a repeat is
  // dropped even if the first request did not loop.
  if (!allowDuplicate && currentBgm_ == clip->path) return;
  currentBgm_ = clip->path;
  requests_.push_back({AudioRequest::Channel::Bgm, clip->path, volumeRate, delay, pitch, loop});
}

void RecordingAudio::PlaySe(const AudioClipHandle& clip, float volumeRate, float delay, float pitch, bool loop,
                            std::function<void()> onComplete) {
  if (!clip) return;
  requests_.push_back({AudioRequest::Channel::Se, clip->path, volumeRate, delay, pitch, loop});
  // Nothing plays, so the sound is over at once.
  if (onComplete) onComplete();
}

}  // namespace trovik::headless
