// Pointer feedback on the desktop: the hand cursor over something a tap would
// act on (a button, a tappable object, an item icon), the arrow elsewhere, so a
// player with a mouse can tell what is live without trying it.
#pragma once

#include "backends/sdl/sdl_ptr.h"
#include "engine/engine.h"

namespace trovik::sdl {

enum class CursorShape { Arrow, Hand };

// The cursor for a canvas point: Hand when the front-most node under it that
// accepts pointers leads to a receiver of taps or presses (and, for a button,
// one that is interactable); Arrow otherwise, also on a node that only swallows
// the tap.
CursorShape CursorFor(const Engine& engine, Vec2 canvasPoint);

// Owns the system cursors and switches the shown one only when it changes.
class CursorFeedback {
 public:
  CursorFeedback();
  void Show(CursorShape shape);

 private:
  CursorPtr arrow_;
  CursorPtr hand_;
  bool known_ = false;
  CursorShape shown_ = CursorShape::Arrow;
};

}  // namespace trovik::sdl
