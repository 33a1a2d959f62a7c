// The SDL libraries' global set-up, held for as long as anything uses SDL.
#pragma once

#include <cstdint>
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

  bool ok() const { return ok_; }
  bool ttfOk() const { return ttfOk_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  bool ttfOk_ = false;
  bool imgOk_ = false;
  std::string error_;
};

// SDL_GetError() as a string, for log lines.
std::string LastSdlError();

}  // namespace trovik::sdl
