// Sounds as the desktop window plays them: the mixer (SDL_mixer on SDL's
// dummy audio driver) given the file as an effect and as the music.
#include <cstdlib>
#include <memory>

#include "backends/sdl/desktop_audio.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No sound device: the dummy driver mixes into nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::fuzz::QuietLog();
  static std::unique_ptr<trovik::sdl::DesktopAudio> audio = trovik::sdl::OpenDesktopAudio();
  trovik::fuzz::WriteContent("Sounds/fuzz.wav", data, size);
  const trovik::AudioClipHandle clip = trovik::fuzz::Store().LoadAudioClip("Sounds/fuzz.wav");
  if (!clip) return 0;
  audio->PlaySe(clip, 1, 0, 1, false, [] {});
  audio->PlayBgm(clip, 1, 0, 1, false, true);
  audio->Update();
  audio->StopBgm();
  audio->Update();
  return 0;
}
