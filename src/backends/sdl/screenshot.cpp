#include "backends/sdl/screenshot.h"

#include <ctime>

#include <SDL_image.h>
#include <fmt/format.h>

#include "backends/sdl/sdl_ptr.h"
#include "backends/sdl/sdl_runtime.h"

namespace trovik::sdl {

bool SaveScreenshot(SDL_Renderer* renderer, const SDL_Rect& area, const std::filesystem::path& file,
                    std::string& error) {
  if (area.w <= 0 || area.h <= 0) {
    error = "nothing to save: the picture is empty";
    return false;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 24, SDL_PIXELFORMAT_RGB24));
  if (!surface) {
    error = LastSdlError();
    return false;
  }
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
    error = fmt::format("cannot read the picture: {}", LastSdlError());
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    error = fmt::format("cannot write \"{}\": {}", file.string(), LastSdlError());
    return false;
  }
  return true;
}

std::string ScreenshotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return fmt::format("trovik-{}.png", stamp);
}

}  // namespace trovik::sdl
