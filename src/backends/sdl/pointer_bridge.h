// Mouse and touch input to the engine's pointer: a press of the primary mouse
// button or of the first finger starts a gesture, movement while held drags,
// lifting releases. Positions go through the letterbox to canvas coordinates.
// A press on the bars outside the canvas is ignored; a drag that leaves the
// canvas stays on its edge. Only one pointer at a time, as the game expects.
#pragma once

#include <optional>

#include <SDL.h>

#include "backends/sdl/canvas_view.h"
#include "engine/pointer_input.h"

namespace trovik::sdl {

class PointerBridge {
 public:
  // `pixelsPerPoint` converts mouse positions (window points) to output pixels.
  // Returns true when the event was pointer input.
  bool Handle(const SDL_Event& event, const CanvasView& view, Vec2 pixelsPerPoint, PointerInput& input);
  // Ends a held gesture (the window lost focus mid-drag).
  void Cancel(PointerInput& input);
  bool held() const { return mouseHeld_ || finger_.has_value(); }

 private:
  void Press(Vec2 pixel, const CanvasView& view, PointerInput& input);
  void Move(Vec2 pixel, const CanvasView& view, PointerInput& input);
  void Release(Vec2 pixel, const CanvasView& view, PointerInput& input);

  bool mouseHeld_ = false;
  std::optional<SDL_FingerID> finger_;
  Vec2 last_{};
};

}  // namespace trovik::sdl
