// Turns queued pointer samples into press, drag, release and click
// notifications on components.
//
// The receiver of an event is found from the front-most node under the point
// that accepts pointers, walking up to the nearest node with a component that
// handles that kind of event. A press fixes the receivers of the gesture: the
// release goes to the press receiver, drags to the drag receiver, and a click
// fires when the release lands on the same click receiver as the press.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/pointer_input.h"

namespace trovik {

class Engine;
class Node;

class PointerDispatcher {
 public:
  void Dispatch(Engine& engine, PointerInput& input);

 private:
  void Press(Engine& engine, Vec2 p);
  void Move(Vec2 p, float threshold);
  void Release(Engine& engine, Vec2 p);

  Ref<Node> press_;
  Ref<Node> drag_;
  // The samples of the frame being dispatched; kept between frames so that
  // queueing a sample does not allocate every frame.
  std::vector<PointerSample> dispatching_;
  bool dragging_ = false;
  Vec2 pressPosition_{};
  Vec2 last_{};
};

// The nearest node from `hit` upwards with an enabled component handling `kind`.
Node* FindPointerHandler(Node* hit, PointerEventKind kind);
// Calls the handler for `kind` on every enabled component of `node` that handles it.
void SendPointerEvent(Node& node, PointerEventKind kind, const PointerEvent& event);

}  // namespace trovik
