#include "backends/sdl/back_key.h"

#include "engine/pointer_dispatch.h"

namespace trovik::sdl {

bool TapIfReachable(Engine& engine, Node& button) {
  if (engine.input().primaryHeld()) return false;
  const Vec2 centre = button.canvasPosition();
  // A click that resolves to any other node, such as a covering one, refuses the tap.
  if (FindPointerHandler(engine.HitTest(centre), PointerEventKind::Click) != &button) return false;
  engine.input().Press(centre);
  engine.input().Release(centre);
  return true;
}

bool TapBackButton(Engine& engine, const std::vector<std::string>& names) {
  if (engine.input().primaryHeld()) return false;
  // The first name with a visible node decides: if that button is covered, later names are not
  // tried.
  for (const std::string& name : names)
    if (Node* button = engine.FindVisible(name)) return TapIfReachable(engine, *button);
  return false;
}

}  // namespace trovik::sdl
