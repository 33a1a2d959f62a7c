#include "backends/sdl/sdl_runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace trovik::sdl {

std::string LastSdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

SdlRuntime::SdlRuntime(std::uint32_t subsystems) {
  if (SDL_Init(subsystems) != 0) {
    error_ = LastSdlError();
    return;
  }
  ok_ = true;
  imgOk_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  ttfOk_ = TTF_Init() == 0;
  if (!ttfOk_) error_ = LastSdlError();
}

SdlRuntime::~SdlRuntime() {
  if (ttfOk_) TTF_Quit();
  if (imgOk_) IMG_Quit();
  if (ok_) SDL_Quit();
}

}  // namespace trovik::sdl
