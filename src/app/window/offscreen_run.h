// The off-screen mode: the game rendered without any display, for tests, the
// README's pictures and scripted plays.
//
// The run is the headless runner's — the same deterministic session (fixed
// 1/60 s frames, the scripted device and recording audio), the same script
// language and command table, the same output lines on `out` — and then the
// window's renderer draws the final frame in software and writes it as a PNG.
#pragma once

#include <ostream>

#include "app/window/window_options.h"

namespace trovik::window {

// Launch, script, `options.frames` more frames, picture. Exit status: 0, 2 for
// a bad script (as the runner), 1 when the picture cannot be made.
int RunOffscreen(const WindowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace trovik::window
