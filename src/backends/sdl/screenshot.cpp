/*
 * Wraps part of a frame as an SDL surface, converts it to 24-bit RGB and writes it as a PNG.
 */
#include "backends/sdl/screenshot.h"

#include <ctime>

#include <SDL_image.h>
#include <fmt/format.h>

#include "backends/sdl/sdl_ptr.h"
#include "backends/sdl/sdl_runtime.h"

namespace trovik::sdl {

bool SaveScreenshot(const PixelTarget& frame, const IntRect& area, const std::filesystem::path& file,
                    std::string& error) {
  const IntRect r = area.Intersect(frame.bounds());
  if (r.empty()) {
    error = "nothing to save: the picture is empty";
    return false;
  }
  // The surface borrows the frame's pixels without copying, starting at the area's first pixel.
  // Its pitch is the full frame row in bytes, four per pixel, so each line skips what lies outside
  // the area.
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(frame.row(r.y0) + r.x0, r.width(), r.height(), 32,
                                                     frame.stride * 4, SDL_PIXELFORMAT_RGB888));
  SurfacePtr rgb(view ? SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr);
  if (!rgb) {
    error = LastSdlError();
    return false;
  }
  std::error_code ec;
  // The error code is not examined: if the directory could not be made, the write below fails and
  // reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(rgb.get(), file.c_str()) != 0) {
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
