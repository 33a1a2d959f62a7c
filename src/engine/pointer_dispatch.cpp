/*
 * Drains the samples queued in a PointerInput and runs each through a press, move or release step
 * that sends events to components. The press step picks the gesture's receivers, and the later
 * steps reuse them through refs, since a handler may destroy a node between or during events.
 * Every send goes through a snapshot of the node's components, so handlers can change the node
 * while it is being served.
 */
#include "engine/pointer_dispatch.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/engine.h"

namespace trovik {

Node* FindPointerHandler(Node* hit, PointerEventKind kind) {
  for (Node* n = hit; n; n = n->parent())
    for (auto& c : n->components())
      if (c->enabled() && c->Handles(kind)) return n;
  return nullptr;
}

void SendPointerEvent(Node& node, PointerEventKind kind, const PointerEvent& event) {
  // A handler may destroy or reparent things; walk a snapshot and skip the dead.
  // A node rarely has more than a few receivers: those are kept without an
  // allocation, every event.
  constexpr std::size_t kFew = 4;
  std::array<Ref<Component>, kFew> few;
  std::vector<Ref<Component>> more;
  std::size_t count = 0;
  for (auto& c : node.components())
    if (c->enabled() && c->Handles(kind)) {
      if (count < kFew)
        few[count] = c->ref<Component>();
      else
        more.push_back(c->ref<Component>());
      ++count;
    }
  for (std::size_t i = 0; i < count; ++i) {
    // With six receivers, i = 5 reads more[1]. The second enabled check covers a component that an
    // earlier handler in this loop switched off.
    Component* c = (i < kFew ? few[i] : more[i - kFew]).get();
    if (!c || !c->enabled()) continue;
    switch (kind) {
      case PointerEventKind::Down: c->OnPointerDown(event); break;
      case PointerEventKind::Up: c->OnPointerUp(event); break;
      case PointerEventKind::Click: c->OnPointerClick(event); break;
      case PointerEventKind::BeginDrag: c->OnBeginDrag(event); break;
      case PointerEventKind::Drag: c->OnDrag(event); break;
      case PointerEventKind::EndDrag: c->OnEndDrag(event); break;
    }
  }
}

void PointerDispatcher::Dispatch(Engine& engine, PointerInput& input) {
  // Samples queued by handlers during dispatch wait for the next frame.
  std::vector<PointerSample> samples = std::move(dispatching_);
  samples.clear();
  // The queue receives the emptied buffer in exchange, so a handler that queues a sample never
  // grows the vector being iterated.
  samples.swap(input.queue_);
  for (const auto& s : samples) {
    input.position_ = s.position;
    switch (s.action) {
      case PointerAction::Press:
        input.held_ = true;
        Press(engine, s.position);
        break;
      case PointerAction::Move:
        // With no press held, a move only updates the reported position.
        if (input.held_) Move(s.position, input.dragThreshold);
        break;
      case PointerAction::Release:
        if (!input.held_) break;
        input.held_ = false;
        Release(engine, s.position);
        break;
    }
  }
  dispatching_ = std::move(samples);
}

void PointerDispatcher::Press(Engine& engine, Vec2 p) {
  Node* hit = engine.HitTest(p);
  pressPosition_ = last_ = p;
  dragging_ = false;
  PointerEvent e{p, p, {0, 0}, 0};
  Node* down = FindPointerHandler(hit, PointerEventKind::Down);
  // A Down handler wins even when a Click handler sits nearer the hit node; Release then compares
  // the click receiver with that Down node.
  Node* press = down ? down : FindPointerHandler(hit, PointerEventKind::Click);
  Node* drag = FindPointerHandler(hit, PointerEventKind::Drag);
  if (!drag) drag = FindPointerHandler(hit, PointerEventKind::BeginDrag);
  press_ = press ? press->ref() : Ref<Node>{};
  drag_ = drag ? drag->ref() : Ref<Node>{};
  if (down) SendPointerEvent(*down, PointerEventKind::Down, e);
}

void PointerDispatcher::Move(Vec2 p, float threshold) {
  PointerEvent e{p, pressPosition_, p - last_, 0};
  last_ = p;
  if (!dragging_) {
    const Vec2 d = p - pressPosition_;
    // Reaching the threshold is enough: at 10, a move from (0,0) to (6,8) has length 10 and starts
    // the drag.
    if (!drag_ || std::hypot(d.x, d.y) < threshold) return;
    dragging_ = true;
    // A drag taken by another receiver than the press cancels the pending click.
    if (press_.get() != drag_.get()) press_.reset();
    SendPointerEvent(*drag_, PointerEventKind::BeginDrag, e);
  }
  // Read again because BeginDrag may have destroyed the node. The sample that starts a drag sends
  // both events, with the same delta.
  if (Node* d = drag_.get()) SendPointerEvent(*d, PointerEventKind::Drag, e);
}

void PointerDispatcher::Release(Engine& engine, Vec2 p) {
  PointerEvent e{p, pressPosition_, p - last_, 0};
  last_ = p;
  if (Node* press = press_.get()) {
    SendPointerEvent(*press, PointerEventKind::Up, e);
    Node* hit = engine.HitTest(p);
    Node* click = FindPointerHandler(hit, PointerEventKind::Click);
    // press_ is read again after Up, whose handler may have destroyed the node.
    if (click && click == press_.get()) SendPointerEvent(*click, PointerEventKind::Click, e);
  }
  if (dragging_) {
    if (Node* d = drag_.get()) SendPointerEvent(*d, PointerEventKind::EndDrag, e);
  }
  press_.reset();
  drag_.reset();
  dragging_ = false;
}

}  // namespace trovik
