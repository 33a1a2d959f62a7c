// The phone's back gesture on a desktop: the Escape key taps the scene's back
// button. The back button is the front-most shown node carrying one of the
// given names (by convention "BackButton", then "CloseButton" for dialogs).
// It is tapped only when a tap at its centre would reach it — nothing covers
// it and it handles clicks — so Escape never does what a finger could not.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace trovik::sdl {

// Queues a press and release at the back button's centre. False (nothing
// queued) when there is no such button, it is covered, or a gesture is held.
bool TapBackButton(Engine& engine, const std::vector<std::string>& names);

// Queues a press and release at the centre of `button` when a tap there would
// reach it; false (nothing queued) otherwise or while a gesture is held.
bool TapIfReachable(Engine& engine, Node& button);

}  // namespace trovik::sdl
