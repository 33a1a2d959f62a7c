// Saving a drawn frame as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "backends/sdl/raster.h"

namespace trovik::sdl {

// Writes `area` of an opaque frame as an RGB PNG, making the directory if
// needed. False with `error` filled on failure.
bool SaveScreenshot(const PixelTarget& frame, const IntRect& area, const std::filesystem::path& file,
                    std::string& error);

// "trovik-YYYYMMDD-HHMMSS.png" (local time), for the screenshot key.
std::string ScreenshotFileName();

}  // namespace trovik::sdl
