#include "backends/sdl/confirm_key.h"

#include <algorithm>

#include "backends/sdl/back_key.h"

namespace trovik::sdl {

namespace {

// Visits shown nodes from the front to the back (the hit-test order): later
// roots and later children are drawn over earlier ones, children over their parent.
Node* FrontMostReachable(Engine& engine, Node& n, const std::vector<std::string>& names) {
  if (!n.activeSelf()) return nullptr;
  for (size_t i = n.childCount(); i-- > 0;)
    if (Node* found = FrontMostReachable(engine, *n.child(i), names)) return found;
  if (std::find(names.begin(), names.end(), n.name()) == names.end()) return nullptr;
  return TapIfReachable(engine, n) ? &n : nullptr;
}

}  // namespace

bool TapConfirmButton(Engine& engine, const std::vector<std::string>& names) {
  if (engine.input().primaryHeld() || names.empty()) return false;
  const std::vector<Node*> roots = engine.RootsInDrawOrder();
  for (size_t i = roots.size(); i-- > 0;)
    if (FrontMostReachable(engine, *roots[i], names)) return true;
  return false;
}

}  // namespace trovik::sdl
