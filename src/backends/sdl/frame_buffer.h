// A frame in memory, for drawing without a window (screenshots, tests).
#pragma once

#include <cstdint>
#include <vector>

#include "backends/sdl/raster.h"

namespace trovik::sdl {

class FrameBuffer {
 public:
  FrameBuffer(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0xFF000000u) {}
  PixelTarget target() { return {pixels_.data(), width_, height_, width_}; }
  // 0xAARRGGBB, opaque.
  std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace trovik::sdl
