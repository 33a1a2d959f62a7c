// The SDL libraries' global set-up, held for as long as anything uses SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace trovik::sdl {

class SdlRuntime {
 public:
  // Starts SDL with the given subsystems (SDL_INIT_*), plus SDL_image's PNG
  // loader and SDL_ttf. ok() tells whether SDL itself started; error() says why not.
  explicit SdlRuntime(std::uint32_t subsystems);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  // The process ends as soon as this runtime goes: a sound device still
  // closing is left to the exit instead of being waited for.
  void EndsWithProcess() { endsWithProcess_ = true; }

  bool ok() const { return ok_; }
  bool ttfOk() const { return ttfOk_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  bool ttfOk_ = false;
  bool imgOk_ = false;
  bool endsWithProcess_ = false;
  std::string error_;
};

// Runs `close` (which closes the sound device and the mixer) on a thread of
// its own; the audio subsystem is let go once it is done. FinishAudioClose
// waits for it (before the device is opened again, or SDL stops).
void CloseAudioInBackground(std::function<void()> close);
void FinishAudioClose();

// SDL_GetError() as a string, for log lines.
std::string LastSdlError();

}  // namespace trovik::sdl
