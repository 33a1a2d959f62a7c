// Saving what the renderer drew as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include <SDL.h>

namespace trovik::sdl {

// Reads `area` of the renderer's current target (call before presenting) and
// writes it as an opaque RGB PNG, making the directory if needed. False with
// `error` filled on failure.
bool SaveScreenshot(SDL_Renderer* renderer, const SDL_Rect& area, const std::filesystem::path& file,
                    std::string& error);

// "trovik-YYYYMMDD-HHMMSS.png" (local time), for the screenshot key.
std::string ScreenshotFileName();

}  // namespace trovik::sdl
