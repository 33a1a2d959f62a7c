// Pointer gestures of the runner's play commands, made of the same samples a
// backend reports (press, move, release at canvas points), with frames run in
// between so the engine dispatches them as it would a player's finger.
//
// Canvas points are in the engine's reference canvas: 720 x 1280, origin at the
// lower-left corner, y up.
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"

namespace trovik {
class Node;
}

namespace trovik::runner {

class RunnerSession;

// Whether a canvas point lies in the view (edges included).
bool InView(RunnerSession& session, Vec2 point);

// The centre of a shown node, found by name or path ("Parent/Child"), or none
// with `error` saying why (not shown, centre outside the view).
std::optional<Vec2> NodeCentreInView(RunnerSession& session, const std::string& nameOrPath, std::string& error);
std::optional<Vec2> NodeCentreInView(RunnerSession& session, Node& node, const std::string& label,
                                     std::string& error);

// Press, one frame, release at the same point, one frame.
void Tap(RunnerSession& session, Vec2 point);
// Press at `from`, one frame; `steps` moves along the line to `to`, one frame
// each; release at `to`, one frame.
void Drag(RunnerSession& session, Vec2 from, Vec2 to, int steps);

}  // namespace trovik::runner
