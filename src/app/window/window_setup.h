// Pieces both ways of running the window share: the language, the font
// catalogue and the content roots the options ask for.
#pragma once

#include <memory>

#include "app/window/window_options.h"
#include "backends/sdl/font_catalog.h"
#include "platform/device.h"

namespace trovik::window {

// The reference canvas every scene is laid out on.
inline constexpr Vec2 kCanvasSize{720, 1280};

platform::SystemLanguage LanguageOf(const WindowOptions& options);
std::unique_ptr<sdl::FontCatalog> MakeFontCatalog(const WindowOptions& options);
std::vector<std::filesystem::path> ContentRootsOf(const WindowOptions& options);
// Reachability as the options force it, else as the machine has it.
bool OnlineOf(const WindowOptions& options);

}  // namespace trovik::window
