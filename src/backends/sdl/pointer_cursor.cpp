#include "backends/sdl/pointer_cursor.h"

#include "engine/button.h"
#include "engine/pointer_dispatch.h"

namespace trovik::sdl {

CursorShape CursorFor(const Engine& engine, Vec2 canvasPoint) {
  Node* hit = engine.HitTest(canvasPoint);
  if (!hit) return CursorShape::Arrow;
  // Buttons and tappable objects take clicks; item icons are picked up on a press.
  Node* receiver = FindPointerHandler(hit, PointerEventKind::Click);
  if (!receiver) receiver = FindPointerHandler(hit, PointerEventKind::Down);
  if (!receiver) return CursorShape::Arrow;
  // A greyed-out button takes the press but does nothing with it.
  if (const Button* button = receiver->GetComponent<Button>(); button && !button->interactable)
    return CursorShape::Arrow;
  return CursorShape::Hand;
}

CursorFeedback::CursorFeedback()
    : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)), hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

void CursorFeedback::Show(CursorShape shape) {
  if (known_ && shape == shown_) return;
  SDL_Cursor* cursor = shape == CursorShape::Hand ? hand_.get() : arrow_.get();
  // Without system cursors (some drivers have none) the default one stays.
  if (!cursor) return;
  SDL_SetCursor(cursor);
  known_ = true;
  shown_ = shape;
}

}  // namespace trovik::sdl
