// Drawing primitives of the compositor on a pixel target: rectangles and
// parallelograms in a colour, pictures copied 1:1 (mirrored as needed) or
// mapped onto a parallelogram (rotation), and the merge of a mask's layer
// through the mask's coverage. Everything is clipped to a rectangle.
#pragma once

#include <cstdint>

#include "backends/sdl/pixel_image.h"
#include "backends/sdl/pixel_ops.h"
#include "engine/math.h"

namespace trovik::sdl {

// Half-open pixel rectangle [x0, x1) x [y0, y1).
struct IntRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  IntRect Intersect(const IntRect& o) const;
};

struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  IntRect bounds() const { return {0, 0, width, height}; }
};

// Corners in picture order (upper-left, upper-right, lower-right, lower-left)
// of an affine image of a rectangle.
using Corners = Vec2[4];

// The pixel rectangle of axis-aligned corners, and their mirroring. False when
// the corners are rotated (not axis-aligned).
bool AxisAligned(const Corners& c, IntRect& rect, bool& flipH, bool& flipV);
// Least and greatest coordinates of any corners, unrounded.
struct CornerExtent {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
CornerExtent ExtentOf(const Corners& c);
// Bounding pixel rectangle of any corners.
IntRect BoundsOf(const Corners& c);

// Fills with a premultiplied colour; `copy` replaces instead of blending.
void FillRect(const PixelTarget& t, const IntRect& clip, const IntRect& rect, std::uint32_t colour, bool copy);
void FillQuad(const PixelTarget& t, const IntRect& clip, const Corners& c, std::uint32_t colour);

// Draws `image` with its upper-left pixel at (x, y), unscaled. `copy` (opaque
// picture, no transparency in the tint) replaces instead of blending.
void BlitImage(const PixelTarget& t, const IntRect& clip, const PixelImage& image, int x, int y, bool flipH,
               bool flipV, const Tint& tint, bool copy);
// Maps `image` onto the parallelogram `c`, sampling bilinearly.
void DrawImageQuad(const PixelTarget& t, const IntRect& clip, const PixelImage& image, const Corners& c,
                   const Tint& tint);

// Where a mask lets its contents through, pixel by pixel (0..255).
struct MaskCoverage {
  Corners corners{};
  // The mask's picture, already at the size of the mask's rectangle when that
  // is axis-aligned; null: the whole rectangle lets through.
  const PixelImage* stencil = nullptr;
};

// Draws `layer` (same size as the target) over the target inside `area`,
// scaled by the mask's coverage.
void CompositeLayer(const PixelTarget& t, const PixelTarget& layer, const IntRect& area, const MaskCoverage& mask);

}  // namespace trovik::sdl
