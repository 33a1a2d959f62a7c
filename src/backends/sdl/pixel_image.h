// A picture in memory as the compositor draws it: 32-bit pixels 0xAARRGGBB,
// premultiplied by alpha, rows top first, tightly packed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace trovik::sdl {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool opaque = false;  // every pixel has alpha 255
  // Per row, the longest run [first, second) of pixels with alpha 255, which
  // drawing may copy instead of blend. Empty when not worked out.
  std::vector<std::pair<int, int>> opaqueRuns;
  // Unique for the life of the process: caches of derived pictures key on it,
  // since an address may be reused by a later picture.
  std::uint64_t id = 0;

  PixelImage() = default;
  PixelImage(int w, int h);
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Works out `opaque` and `opaqueRuns` from the pixels.
void FindOpaqueRuns(PixelImage& image);

// From straight-alpha RGBA bytes (what image decoders give).
PixelImage ImageFromRgba(const unsigned char* rgba, int width, int height);

// The picture resampled to another size: an area average when shrinking (no
// aliasing), bilinear when growing.
PixelImage Resample(const PixelImage& source, int width, int height);

}  // namespace trovik::sdl
