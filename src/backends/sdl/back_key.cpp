#include "backends/sdl/back_key.h"

#include "engine/pointer_dispatch.h"

namespace trovik::sdl {

bool TapBackButton(Engine& engine, const std::vector<std::string>& names) {
  if (engine.input().primaryHeld()) return false;
  for (const std::string& name : names) {
    Node* button = engine.FindVisible(name);
    if (!button) continue;
    const Vec2 centre = button->canvasPosition();
    if (FindPointerHandler(engine.HitTest(centre), PointerEventKind::Click) != button) return false;
    engine.input().Press(centre);
    engine.input().Release(centre);
    return true;
  }
  return false;
}

}  // namespace trovik::sdl
