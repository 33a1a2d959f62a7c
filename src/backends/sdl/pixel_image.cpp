/*
 * Makes premultiplied pictures, either from decoded bytes or by resampling another picture. Both
 * ways finish with FindOpaqueRuns, because the opaque flag and runs describe the final pixels and
 * go stale if those change later. Resampling is split by axis: Taps works out the weights once for
 * the columns and once for the rows, and two passes apply them.
 */
#include "backends/sdl/pixel_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace trovik::sdl {

namespace {

std::uint64_t NextImageId() {
  // Counting starts at 1, so the id 0 of a default-constructed picture is not handed out here; the
  // atomic keeps ids distinct across threads.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

// One destination sample: the source samples it is made of, with weights.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Weights for resampling a row of `from` samples into `to` samples.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(to);
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    Tap& t = taps[i];
    if (scale >= 1.0) {
      // Area average over the source span [i*scale, (i+1)*scale).
      const double a = i * scale, b = (i + 1) * scale;
      // For 5 samples into 2 the scale is 2.5: output 0 covers [0, 2.5) and gets weights 0.4, 0.4,
      // 0.2, so the partly covered sample counts half. Weights add up to 1, which keeps
      // brightness.
      const int s0 = static_cast<int>(std::floor(a));
      const int s1 = std::min(from, static_cast<int>(std::ceil(b)));
      t.first = s0;
      for (int s = s0; s < s1; ++s) {
        const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
        t.weights.push_back(static_cast<float>(w / scale));
      }
    } else {
      // Bilinear between the two nearest source centres.
      const double c = (i + 0.5) * scale - 0.5;
      // For 2 samples into 4, output 1 lies at 1.5 * 0.5 - 0.5 = 0.25 and mixes 0.75 of sample 0
      // with 0.25 of sample 1. Output 0 lies at -0.25, before the first centre, and is held to
      // sample 0.
      int s0 = static_cast<int>(std::floor(c));
      double f = c - s0;
      if (s0 < 0) {
        s0 = 0;
        f = 0;
      }
      if (s0 >= from - 1) {
        // From the last centre on, the pair is moved back one sample and all the weight put on its
        // second, so the pair stays inside the source. A single source sample gets one weight of
        // 1.
        s0 = std::max(0, from - 2);
        f = from == 1 ? 0 : 1;
      }
      t.first = s0;
      t.weights = {static_cast<float>(1 - f)};
      if (from > 1) t.weights.push_back(static_cast<float>(f));
    }
  }
  return taps;
}

}  // namespace

PixelImage::PixelImage(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0), id(NextImageId()) {}

void FindOpaqueRuns(PixelImage& img) {
  img.opaqueRuns.assign(static_cast<std::size_t>(std::max(0, img.height)), {0, 0});
  bool opaque = true;
  for (int y = 0; y < img.height; ++y) {
    const std::uint32_t* row = &img.pixels[static_cast<std::size_t>(y) * img.width];
    auto& best = img.opaqueRuns[y];
    int start = -1;
    // Goes one step past the row, where solid is false, so that a run touching the right edge is
    // closed too.
    for (int x = 0; x <= img.width; ++x) {
      const bool solid = x < img.width && (row[x] >> 24) == 255;
      if (solid && start < 0) start = x;
      if (!solid && start >= 0) {
        // Of equally long runs the leftmost is kept.
        if (x - start > best.second - best.first) best = {start, x};
        start = -1;
      }
    }
    opaque = opaque && best.first == 0 && best.second == img.width;
  }
  img.opaque = opaque;
}

PixelImage ImageFromRgba(const unsigned char* rgba, int width, int height) {
  PixelImage img(width, height);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    const std::uint32_t r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2], a = rgba[i * 4 + 3];
    // Adding 127 rounds to nearest: 201 at alpha 128 is 100.9 and becomes 101.
    auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    img.pixels[i] = (a << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
  }
  FindOpaqueRuns(img);
  return img;
}

PixelImage Resample(const PixelImage& src, int width, int height) {
  PixelImage out(std::max(1, width), std::max(1, height));
  out.opaque = src.opaque;
  if (src.width <= 0 || src.height <= 0) return out;
  const auto tx = Taps(src.width, out.width);
  const auto ty = Taps(src.height, out.height);
  // Horizontal pass into floats (4 channels), then vertical.
  std::vector<float> mid(static_cast<std::size_t>(out.width) * src.height * 4);
  // Source rows are narrowed or widened first, so mid has the new width but still the old height.
  for (int y = 0; y < src.height; ++y) {
    const std::uint32_t* row = &src.pixels[static_cast<std::size_t>(y) * src.width];
    float* m = &mid[static_cast<std::size_t>(y) * out.width * 4];
    for (int x = 0; x < out.width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const Tap& t = tx[x];
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint32_t p = row[std::min(src.width - 1, t.first + static_cast<int>(k))];
        const float w = t.weights[k];
        // Averaging premultiplied channels means fully transparent pixels add no colour of their
        // own to the edges.
        acc[0] += w * static_cast<float>(p >> 24);
        acc[1] += w * static_cast<float>((p >> 16) & 255);
        acc[2] += w * static_cast<float>((p >> 8) & 255);
        acc[3] += w * static_cast<float>(p & 255);
      }
      std::copy(acc, acc + 4, m + x * 4);
    }
  }
  for (int y = 0; y < out.height; ++y) {
    const Tap& t = ty[y];
    for (int x = 0; x < out.width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const int sy = std::min(src.height - 1, t.first + static_cast<int>(k));
        const float* m = &mid[(static_cast<std::size_t>(sy) * out.width + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * m[c];
      }
      auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
      // Channels are rounded separately. The cap on colour matters to Over, which adds whole
      // pixels: a colour above its alpha could carry into the next channel.
      const std::uint32_t a = q(acc[0]);
      // Premultiplied colour never exceeds alpha.
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          (a << 24) | (std::min(a, q(acc[1])) << 16) | (std::min(a, q(acc[2])) << 8) | std::min(a, q(acc[3]));
    }
  }
  FindOpaqueRuns(out);
  return out;
}

}  // namespace trovik::sdl
