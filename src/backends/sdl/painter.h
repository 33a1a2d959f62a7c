// Draws a display list into a pixel target.
//
// Pictures drawn at another size than their own are resampled once (see
// scaled_images.h) and copied 1:1; rotated ones are mapped with bilinear
// sampling. A mask's contents are drawn into a transparent layer over the
// mask's bounds, then merged into the target through the mask picture's alpha
// (or its whole rectangle when it has no picture); masks nest.
#pragma once

#include <memory>
#include <vector>

#include "backends/sdl/display_list.h"
#include "backends/sdl/raster.h"
#include "backends/sdl/scaled_images.h"

namespace trovik::sdl {

class Painter {
 public:
  explicit Painter(ScaledImages& scaled) : scaled_(scaled) {}

  void Play(const DisplayList& list, const PixelTarget& target, const IntRect& clip);

 private:
  void PlayRange(const DisplayList& list, std::size_t begin, std::size_t end, const PixelTarget& target,
                 const IntRect& clip, int depth);
  void DrawQuad(const Quad& q, const PixelTarget& target, const IntRect& clip);
  void DrawMasked(const DisplayList& list, std::size_t at, const PixelTarget& target, const IntRect& clip,
                  int depth);
  PixelTarget Layer(int depth, int width, int height);

  ScaledImages& scaled_;
  std::vector<std::unique_ptr<std::vector<std::uint32_t>>> layers_;
  int layerWidth_ = 0;
  int layerHeight_ = 0;
};

}  // namespace trovik::sdl
