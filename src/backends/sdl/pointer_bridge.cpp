/*
 * Feeds SDL mouse and finger events to PointerInput as a single pointer in canvas positions. A
 * press must land on the canvas to start a hold; moves and releases are passed on just for the
 * mouse button or finger that started it. last_ keeps the latest position so that Cancel can end a
 * hold without an event.
 */
#include "backends/sdl/pointer_bridge.h"

namespace trovik::sdl {

void PointerBridge::Press(Vec2 pixel, const CanvasView& view, PointerInput& input) {
  const auto canvas = view.ToCanvas(pixel);
  if (!canvas) return;
  last_ = *canvas;
  input.Press(*canvas);
}

// A drag may leave the canvas, so the position is clamped instead of dropped as in Press.
void PointerBridge::Move(Vec2 pixel, const CanvasView& view, PointerInput& input) {
  last_ = view.ToCanvasClamped(pixel);
  input.Move(last_);
}

void PointerBridge::Release(Vec2 pixel, const CanvasView& view, PointerInput& input) {
  last_ = view.ToCanvasClamped(pixel);
  input.Release(last_);
}

// True means a pointer event, even one that was ignored; other event types give false.
bool PointerBridge::Handle(const SDL_Event& e, const CanvasView& view, Vec2 ppp, PointerInput& input) {
  const Vec2 out = view.outputSize();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; their mouse copies are ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held()) return true;
      Press({e.button.x * ppp.x, e.button.y * ppp.y}, view, input);
      // Press drops points off the canvas without saying so, hence the same test again before
      // claiming the mouse.
      mouseHeld_ = view.ToCanvas({e.button.x * ppp.x, e.button.y * ppp.y}).has_value();
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return true;
      Move({e.motion.x * ppp.x, e.motion.y * ppp.y}, view, input);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) return true;
      mouseHeld_ = false;
      Release({e.button.x * ppp.x, e.button.y * ppp.y}, view, input);
      return true;
    case SDL_FINGERDOWN:
      if (held()) return true;
      // SDL gives finger positions as fractions of the window: 0.5 on an output 1440 wide is pixel
      // 720.
      Press({e.tfinger.x * out.x, e.tfinger.y * out.y}, view, input);
      if (view.ToCanvas({e.tfinger.x * out.x, e.tfinger.y * out.y})) finger_ = e.tfinger.fingerId;
      return true;
    case SDL_FINGERMOTION:
      // An empty finger_ differs from any id, so this also drops fingers whose press was not
      // taken.
      if (finger_ != e.tfinger.fingerId) return true;
      Move({e.tfinger.x * out.x, e.tfinger.y * out.y}, view, input);
      return true;
    case SDL_FINGERUP:
      if (finger_ != e.tfinger.fingerId) return true;
      finger_.reset();
      Release({e.tfinger.x * out.x, e.tfinger.y * out.y}, view, input);
      return true;
    default: return false;
  }
}

void PointerBridge::Cancel(PointerInput& input) {
  if (!held()) return;
  mouseHeld_ = false;
  finger_.reset();
  input.Release(last_);
}

}  // namespace trovik::sdl
