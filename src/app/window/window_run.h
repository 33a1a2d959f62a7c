// The game in a desktop window, in real time: events to the engine, one engine
// step and one drawn frame per loop, paced to the game's frame rate.
//
// Keys: F11 full screen, F12 screenshot (into the data directory's
// Screenshots/), Escape the back button (sdl/back_key.h). Minimising pauses the
// game and its sound; focus changes and quitting are reported to AppEvents.
#pragma once

#include "app/window/window_options.h"

namespace trovik::window {

// Exit status: 0 after the window closes, 1 when it cannot open.
int RunWindow(const WindowOptions& options);

}  // namespace trovik::window
