// One frame's drawing, in order: pictures and plain quads in output pixels, and
// mask brackets whose contents are drawn only where the mask's picture is.
//
// The tree walk (display_list_builder.h) makes the list; the painter
// (painter.h) draws it. Keeping them apart lets the walk be measured and tested
// on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "backends/sdl/pixel_image.h"
#include "engine/math.h"

namespace trovik::sdl {

// Corners are in picture order: upper-left, upper-right, lower-right,
// lower-left of the picture (so a mirrored node has them mirrored on screen).
struct Quad {
  Vec2 corners[4];
  const PixelImage* image = nullptr;  // null: filled with the colour
  std::uint8_t r = 255, g = 255, b = 255, a = 255;  // tint (straight alpha)
  bool opaque = false;  // nothing shows through: may replace instead of blend
};

struct MaskBegin {
  Vec2 corners[4];                      // the mask's rectangle, picture order
  const PixelImage* stencil = nullptr;  // the mask's picture (its alpha clips); null: the rectangle clips
  std::size_t end = 0;                  // index of the matching MaskEnd
};

struct MaskEnd {};

using DrawCommand = std::variant<Quad, MaskBegin, MaskEnd>;

struct DisplayList {
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
};

}  // namespace trovik::sdl
