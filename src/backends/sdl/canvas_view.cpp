/*
 * Fits the canvas into the output once, at construction; conversions both ways then work from that
 * content rectangle.
 */
#include "backends/sdl/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace trovik::sdl {

CanvasView::CanvasView(Vec2 canvasSize, Vec2 outputSize) : canvas_(canvasSize), output_(outputSize) {
  if (canvas_.x <= 0 || canvas_.y <= 0 || output_.x <= 0 || output_.y <= 0) {
    // The empty rectangle is what the point conversions test for before dividing by its size.
    scale_ = 0;
    content_ = {0, 0, 0, 0};
    return;
  }
  // The tighter axis wins: 720x1280 in 1920x1080 gives 0.84375, so the picture is 608 by 1080 with
  // its left edge at 656.
  scale_ = std::min(output_.x / canvas_.x, output_.y / canvas_.y);
  // Whole pixels, so the picture's edges are sharp and bars are even.
  const float w = std::round(canvas_.x * scale_);
  const float h = std::round(canvas_.y * scale_);
  content_ = {std::floor((output_.x - w) / 2), std::floor((output_.y - h) / 2), w, h};
}

Affine2D CanvasView::CanvasToOutput() const {
  // Uses the rounded size, not scale_, so the canvas edges land exactly on content_.
  const float sx = canvas_.x > 0 ? content_.width / canvas_.x : 0;
  const float sy = canvas_.y > 0 ? content_.height / canvas_.y : 0;
  return {sx, 0, 0, -sy, content_.x, content_.y + content_.height};
}

std::optional<Vec2> CanvasView::ToCanvas(Vec2 p) const {
  if (content_.width <= 0 || content_.height <= 0) return std::nullopt;
  if (p.x < content_.x || p.y < content_.y || p.x > content_.x + content_.width ||
      p.y > content_.y + content_.height)
    return std::nullopt;
  return ToCanvasClamped(p);
}

Vec2 CanvasView::ToCanvasClamped(Vec2 p) const {
  if (content_.width <= 0 || content_.height <= 0) return {0, 0};
  const float x = std::clamp(p.x, content_.x, content_.x + content_.width);
  const float y = std::clamp(p.y, content_.y, content_.y + content_.height);
  return {(x - content_.x) * canvas_.x / content_.width,
          (content_.y + content_.height - y) * canvas_.y / content_.height};
}

}  // namespace trovik::sdl
