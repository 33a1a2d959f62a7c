/*
 * Turns node names into canvas points and plays pointer gestures at them. A name is resolved to a
 * shown node and the node to its centre, which is returned only if it lies in the view. Tap and
 * Drag take such points, send them to the engine's input and step a frame after each sample, so no
 * two samples share one. They make no view test themselves; that is the caller's part.
 */
#include "app/runner/pointer_script.h"

#include <fmt/format.h>

#include "app/runner/runner_session.h"
#include "engine/node.h"

namespace trovik::runner {

bool InView(RunnerSession& session, Vec2 p) {
  const Vec2 canvas = session.engine().canvasSize();
  return p.x >= 0 && p.x <= canvas.x && p.y >= 0 && p.y <= canvas.y;
}

std::optional<Vec2> NodeCentreInView(RunnerSession& session, Node& node, const std::string& label,
                                     std::string& error) {
  const Vec2 centre = node.canvasPosition();
  if (!InView(session, centre)) {
    const Vec2 canvas = session.engine().canvasSize();
    error = fmt::format("\"{}\" is outside the view: its centre is at ({:g}, {:g}), the view is {:g} x {:g}", label,
                        centre.x, centre.y, canvas.x, canvas.y);
    return std::nullopt;
  }
  return centre;
}

std::optional<Vec2> NodeCentreInView(RunnerSession& session, const std::string& nameOrPath, std::string& error) {
  Node* node = session.engine().FindVisible(nameOrPath);
  if (!node) {
    error = fmt::format("no node \"{}\" is shown", nameOrPath);
    return std::nullopt;
  }
  return NodeCentreInView(session, *node, nameOrPath, error);
}

void Tap(RunnerSession& session, Vec2 point) {
  session.engine().input().Press(point);
  session.StepFrames(1);
  session.engine().input().Release(point);
  session.StepFrames(1);
}

void Drag(RunnerSession& session, Vec2 from, Vec2 to, int steps) {
  auto& input = session.engine().input();
  input.Press(from);
  session.StepFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // With six steps, i = 3 gives the midpoint and i = 6 gives 1, so the pointer has reached `to`
    // before the release.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    input.Move(from + (to - from) * t);
    session.StepFrames(1);
  }
  input.Release(to);
  session.StepFrames(1);
}

}  // namespace trovik::runner
