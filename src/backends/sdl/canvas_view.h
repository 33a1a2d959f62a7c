// Where the reference canvas lands in the output: scaled to fit with its aspect
// kept, centred, with bars on the two sides it does not fill (letterboxing).
//
// Canvas space has its origin at the lower-left corner and y up; output pixels
// have theirs at the upper-left corner and y down.
#pragma once

#include <optional>

#include "engine/math.h"

namespace trovik::sdl {

class CanvasView {
 public:
  CanvasView() = default;
  CanvasView(Vec2 canvasSize, Vec2 outputSize);

  Vec2 canvasSize() const { return canvas_; }
  Vec2 outputSize() const { return output_; }
  // Output pixels per canvas unit.
  float scale() const { return scale_; }
  // The canvas's rectangle in output pixels: x, y of its upper-left corner.
  Rect contentRect() const { return content_; }

  // From canvas space to output pixels, as an affine map (y flipped).
  Affine2D CanvasToOutput() const;
  Vec2 ToOutput(Vec2 canvasPoint) const { return CanvasToOutput().Apply(canvasPoint); }
  // From an output pixel to the canvas; none outside the canvas's rectangle.
  std::optional<Vec2> ToCanvas(Vec2 outputPixel) const;
  // The same, with a point outside moved to the nearest canvas edge.
  Vec2 ToCanvasClamped(Vec2 outputPixel) const;

 private:
  Vec2 canvas_{720, 1280};
  Vec2 output_{720, 1280};
  float scale_ = 1;
  Rect content_{0, 0, 720, 1280};
};

}  // namespace trovik::sdl
