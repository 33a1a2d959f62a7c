// Pictures resampled to the size they are drawn at, so that a scaled sprite
// costs one resampling and then 1:1 copies for as long as its size holds (a
// stage pan moves pictures without resizing them). A size not drawn for two
// seconds is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "backends/sdl/pixel_image.h"

namespace trovik::sdl {

class ScaledImages {
 public:
  // `image` at width x height; the image itself when it has that size.
  const PixelImage& At(const PixelImage& image, int width, int height);
  void EndFrame();
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  struct Entry {
    std::unique_ptr<PixelImage> image;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::tuple<std::uint64_t, int, int>, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace trovik::sdl
