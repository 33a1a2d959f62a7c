// Enter or Space on a desktop: taps the button that moves a dialog on (its
// next, OK or close button), as the player's finger would. The button is the
// front-most shown node carrying one of the given names that a tap at its
// centre would reach, so the key never acts through a covering panel.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace trovik::sdl {

// Queues a press and release at that button's centre. False (nothing queued)
// when no such button can be reached or a gesture is held.
bool TapConfirmButton(Engine& engine, const std::vector<std::string>& names);

}  // namespace trovik::sdl
