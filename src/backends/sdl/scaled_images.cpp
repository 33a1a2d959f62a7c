/*
 * Looks pictures up by id and size and resamples on a miss; a reference to a resampled picture is
 * valid only until its entry is dropped.
 */
#include "backends/sdl/scaled_images.h"

#include "backends/sdl/unused_entries.h"

namespace trovik::sdl {

const PixelImage& ScaledImages::At(const PixelImage& image, int width, int height) {
  if (width == image.width && height == image.height) return image;
  auto& e = entries_[{image.id, width, height}];
  if (!e.image) e.image = std::make_unique<PixelImage>(Resample(image, width, height));
  e.lastUsed = frame_;
  return *e.image;
}

void ScaledImages::EndFrame() {
  DropUnusedEntries(entries_, frame_, kKeepFrames);
}

}  // namespace trovik::sdl
