#include "backends/sdl/scaled_images.h"

namespace trovik::sdl {

const PixelImage& ScaledImages::At(const PixelImage& image, int width, int height) {
  if (width == image.width && height == image.height) return image;
  auto& e = entries_[{image.id, width, height}];
  if (!e.image) e.image = std::make_unique<PixelImage>(Resample(image, width, height));
  e.lastUsed = frame_;
  return *e.image;
}

void ScaledImages::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.lastUsed + kKeepFrames < frame_; });
}

}  // namespace trovik::sdl
