/*
 * Draws into 32-bit premultiplied pixels, one row at a time. Upright shapes are handled as
 * whole-pixel rectangles: AxisAligned turns corners into a rectangle and mirror flags, the form
 * that FillRect and BlitImage work in. Rotated shapes go through MakeQuadMap, whose inverse
 * mapping lets Span find the columns to draw in a row and gives the picture coordinates for
 * Sample. Each drawing function cuts its area to the caller's rectangle and to the target's bounds
 * before it touches a row, and no state is kept between calls.
 */
#include "backends/sdl/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trovik::sdl {

namespace {

// Output pixel centres to (u, v) in [0, 1]^2 of a parallelogram: the inverse
// of P = UL + u (UR - UL) + v (LL - UL).
struct QuadMap {
  float u0 = 0, ux = 0, uy = 0;
  float v0 = 0, vx = 0, vy = 0;
  bool ok = false;
};

// Solves the two edge equations by Cramer's rule. The third corner is not read: the shape is taken
// to be a parallelogram. With the upper-left corner at (5, 5), 10 wide and 20 high, det is 200, ux
// 0.1 and u0 -0.5, so x = 10 gives u = 0.5.
QuadMap MakeQuadMap(const Corners& c) {
  QuadMap m;
  const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  const float det = e1.x * e2.y - e2.x * e1.y;
  // Corners that enclose almost no area have no inverse; ok stays false and callers must draw
  // nothing.
  if (std::fabs(det) < 1e-6f) return m;
  m.ux = e2.y / det;
  m.uy = -e2.x / det;
  m.u0 = -(m.ux * c[0].x + m.uy * c[0].y);
  m.vx = -e1.y / det;
  m.vy = e1.x / det;
  m.v0 = -(m.vx * c[0].x + m.vy * c[0].y);
  m.ok = true;
  return m;
}

// The pixels of row y within [x0, x1) whose centres fall inside the
// parallelogram: [xs, xe).
bool Span(const QuadMap& m, int y, int x0, int x1, int& xs, int& xe) {
  const float py = static_cast<float>(y) + 0.5f;
  float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
  // Narrows [lo, hi) to the centres where base + slope * px lies in [0, 1]. It runs once for u and
  // once for v; lo only grows and hi only shrinks, so a row emptied by the first stays empty.
  auto limit = [&](float base, float slope) {
    // With no slope the value is the same along the row, so the row is wholly in or out, and the
    // division below is avoided.
    if (std::fabs(slope) < 1e-12f) {
      if (base < 0 || base > 1) hi = lo;
      return;
    }
    float a = -base / slope, b = (1 - base) / slope;  // centre positions where the value is 0 and 1
    if (a > b) std::swap(a, b);
    // A centre exactly on an edge counts as inside. For a = 2.3 and b = 5.6 this gives lo = 2 and
    // hi = 6: pixels 2 to 5, with centres 2.5 to 5.5.
    lo = std::max(lo, std::ceil(a - 0.5f));
    hi = std::min(hi, std::floor(b - 0.5f) + 1);
  };
  limit(m.u0 + m.uy * py, m.ux);
  limit(m.v0 + m.vy * py, m.vx);
  xs = static_cast<int>(lo);
  xe = static_cast<int>(hi);
  return xs < xe;
}

// Bilinear sample of a premultiplied picture at texel coordinates (centres at +0.5).
std::uint32_t Sample(const PixelImage& img, float tu, float tv) {
  // Moves texel centres onto whole numbers, so the fraction is the weight of the next texel: tu =
  // 3.25 becomes 2.75, which is texel 2 with wx = 192 of 256 towards texel 3.
  tu -= 0.5f;
  tv -= 0.5f;
  const float fu = std::floor(tu), fv = std::floor(tv);
  int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
  auto wx = static_cast<std::uint32_t>((tu - fu) * 256.0f);
  auto wy = static_cast<std::uint32_t>((tv - fv) * 256.0f);
  const int maxX = img.width - 1, maxY = img.height - 1;
  int x1 = x0 + 1, y1 = y0 + 1;
  // Clamped only after the weights are taken. Beyond the border both neighbours become the edge
  // texel, so a picture's rim does not fade out: tu = 0.2 gives texels -1 and 0, both read as 0.
  x0 = std::clamp(x0, 0, maxX);
  x1 = std::clamp(x1, 0, maxX);
  y0 = std::clamp(y0, 0, maxY);
  y1 = std::clamp(y1, 0, maxY);
  const std::uint32_t top = Lerp(img.at(x0, y0), img.at(x1, y0), wx);
  const std::uint32_t bottom = Lerp(img.at(x0, y1), img.at(x1, y1), wx);
  return Lerp(top, bottom, wy);
}

// Full and zero alpha skip the blend arithmetic, as their results are the source and the unchanged
// destination.
inline void OverInto(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  if (a == 255)
    d = s;
  else if (a != 0)
    d = Over(d, s);
}

}  // namespace

// Rectangles that do not meet give an inverted result, such as x0 = 20 and x1 = 10, which empty()
// reports as empty; width() is then negative.
IntRect IntRect::Intersect(const IntRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Compares neighbouring corners within a thousandth of a pixel. A quarter turn also returns false,
// since its upper corners differ in y. The outputs are written only on success.
bool AxisAligned(const Corners& c, IntRect& rect, bool& flipH, bool& flipV) {
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
  if (!same(c[0].y, c[1].y) || !same(c[1].x, c[2].x) || !same(c[2].y, c[3].y) || !same(c[3].x, c[0].x))
    return false;
  // The size is rounded on its own, so a picture drawn at its own size stays
  // 1:1 wherever its edges fall.
  const float x0 = std::min(c[0].x, c[1].x), y0 = std::min(c[0].y, c[3].y);
  // A left edge at 10.4 with width 10.2 gives columns 10 to 20; rounding the right edge, 20.6, by
  // itself would make it 21.
  rect.x0 = static_cast<int>(std::lround(x0));
  rect.y0 = static_cast<int>(std::lround(y0));
  rect.x1 = rect.x0 + static_cast<int>(std::lround(std::fabs(c[1].x - c[0].x)));
  rect.y1 = rect.y0 + static_cast<int>(std::lround(std::fabs(c[3].y - c[0].y)));
  flipH = c[1].x < c[0].x;
  flipV = c[3].y < c[0].y;
  return true;
}

// Starts from a real corner rather than from zero, so a shape away from the origin is not
// stretched to reach it.
CornerExtent ExtentOf(const Corners& c) {
  CornerExtent e{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const auto& p : c) {
    e.x0 = std::min(e.x0, p.x);
    e.x1 = std::max(e.x1, p.x);
    e.y0 = std::min(e.y0, p.y);
    e.y1 = std::max(e.y1, p.y);
  }
  return e;
}

// Rounds outwards so that no touched pixel is lost: 2.3 to 5.6 becomes [2, 6). For rotated shapes
// this is only a first bound, which Span narrows row by row.
IntRect BoundsOf(const Corners& c) {
  const CornerExtent e = ExtentOf(c);
  return {static_cast<int>(std::floor(e.x0)), static_cast<int>(std::floor(e.y0)), static_cast<int>(std::ceil(e.x1)),
          static_cast<int>(std::ceil(e.y1))};
}

void FillRect(const PixelTarget& t, const IntRect& clip, const IntRect& rect, std::uint32_t colour, bool copy) {
  const IntRect r = rect.Intersect(clip).Intersect(t.bounds());
  // A fully transparent colour changes nothing when blended, but with copy it must still be
  // written, because it erases what was there.
  if (r.empty() || (!copy && (colour >> 24) == 0)) return;
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint32_t* row = t.row(y);
    if (copy || (colour >> 24) == 255) {
      std::fill(row + r.x0, row + r.x1, colour);
    } else {
      OverColourRow(row + r.x0, colour, r.width());
    }
  }
}

void FillQuad(const PixelTarget& t, const IntRect& clip, const Corners& c, std::uint32_t colour) {
  const QuadMap m = MakeQuadMap(c);
  const IntRect r = BoundsOf(c).Intersect(clip).Intersect(t.bounds());
  if (!m.ok || r.empty()) return;
  for (int y = r.y0; y < r.y1; ++y) {
    int xs, xe;
    if (!Span(m, y, r.x0, r.x1, xs, xe)) continue;
    std::uint32_t* row = t.row(y);
    for (int x = xs; x < xe; ++x) OverInto(row[x], colour);
  }
}

void BlitImage(const PixelTarget& t, const IntRect& clip, const PixelImage& img, int x, int y, bool flipH,
               bool flipV, const Tint& tint, bool copy) {
  const IntRect r = IntRect{x, y, x + img.width, y + img.height}.Intersect(clip).Intersect(t.bounds());
  if (r.empty() || tint.a == 0) return;
  const bool plain = tint.identity();
  // Source pixel of destination column dx: src[first + step * dx].
  const int step = flipH ? -1 : 1;
  // For x = 10 and a width of 8, column 12 reads source pixel 2 unmirrored (12 - 10) and pixel 5
  // mirrored (17 - 12).
  const int first = flipH ? x + img.width - 1 : -x;
  for (int dy = r.y0; dy < r.y1; ++dy) {
    const int sy = flipV ? (y + img.height - 1 - dy) : (dy - y);
    const std::uint32_t* src = &img.pixels[static_cast<std::size_t>(sy) * img.width];
    std::uint32_t* dst = t.row(dy);
    // Pixels [from, to): blended, or stored (copy: the whole picture is opaque;
    // or the row's opaque run under an opaque tint).
    auto draw = [&](int from, int to, bool blend) {
      if (to <= from) return;
      // Raw copying works only when the pixels keep both their values and their order; a mirrored
      // or tinted row goes through TintedRow instead.
      if (!blend && plain && !flipH) {
        std::memcpy(dst + from, src + (from - x), sizeof(std::uint32_t) * static_cast<std::size_t>(to - from));
        return;
      }
      if (blend && plain && !flipH) {
        OverRow(dst + from, src + (from - x), to - from);
        return;
      }
      TintedRow(dst + from, src + (first + step * from), to - from, flipH, tint, blend);
    };
    if (copy) {
      draw(r.x0, r.x1, false);
      continue;
    }
    // The row's run of opaque pixels, in destination columns.
    int o0 = r.x1, o1 = r.x1;
    // A translucent tint makes opaque pixels translucent too, so the run cannot be stored then.
    // Without a run, o0 and o1 stay at the right end and the first draw blends the whole row.
    if (tint.a == 255 && !img.opaqueRuns.empty()) {
      const auto [a, b] = img.opaqueRuns[sy];
      // Mirroring swaps the run's ends: with x = 10 and width 8, the run [1, 3) lands on [11, 13),
      // or on [15, 17) when mirrored.
      const int d0 = flipH ? x + img.width - b : x + a;
      const int d1 = flipH ? x + img.width - a : x + b;
      // Clamping o1 from o0 upwards keeps r.x0 <= o0 <= o1 <= r.x1, so the three draws below cover
      // each column exactly once.
      o0 = std::clamp(d0, r.x0, r.x1);
      o1 = std::clamp(d1, o0, r.x1);
    }
    draw(r.x0, o0, true);
    draw(o0, o1, false);
    draw(o1, r.x1, true);
  }
}

void DrawImageQuad(const PixelTarget& t, const IntRect& clip, const PixelImage& img, const Corners& c,
                   const Tint& tint) {
  const QuadMap m = MakeQuadMap(c);
  const IntRect r = BoundsOf(c).Intersect(clip).Intersect(t.bounds());
  // Sample clamps to the last texel, so it needs a picture with at least one pixel each way.
  if (!m.ok || r.empty() || img.width <= 0 || img.height <= 0 || tint.a == 0) return;
  const bool plain = tint.identity();
  const auto w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  for (int y = r.y0; y < r.y1; ++y) {
    int xs, xe;
    if (!Span(m, y, r.x0, r.x1, xs, xe)) continue;
    const float py = static_cast<float>(y) + 0.5f;
    // The mapping is affine, so it is evaluated once at the first centre, scaled to texels, and
    // then advanced by a constant step per column.
    float u = (m.u0 + m.uy * py + m.ux * (static_cast<float>(xs) + 0.5f)) * w;
    float v = (m.v0 + m.vy * py + m.vx * (static_cast<float>(xs) + 0.5f)) * h;
    const float du = m.ux * w, dv = m.vx * h;
    std::uint32_t* row = t.row(y);
    for (int x = xs; x < xe; ++x, u += du, v += dv) {
      const std::uint32_t p = Sample(img, u, v);
      if (p >> 24) OverInto(row[x], plain ? p : ApplyTint(p, tint));
    }
  }
}

// Layer and target share coordinates, so one (x, y) addresses both. An upright mask reads its
// stencil pixel for pixel; a rotated one samples it through the inverse mapping.
void CompositeLayer(const PixelTarget& t, const PixelTarget& layer, const IntRect& area, const MaskCoverage& mask) {
  IntRect rect;
  bool flipH = false, flipV = false;
  if (AxisAligned(mask.corners, rect, flipH, flipV)) {
    const IntRect r = rect.Intersect(area).Intersect(t.bounds());
    const PixelImage* s = mask.stencil;
    // The stencil is indexed 1:1 below, so one of another size would be read out of step or past
    // its end.
    if (s && (s->width != rect.width() || s->height != rect.height())) return;  // the caller sizes it
    for (int y = r.y0; y < r.y1; ++y) {
      const std::uint32_t* src = layer.row(y);
      std::uint32_t* dst = t.row(y);
      if (!s) {
        OverRow(dst + r.x0, src + r.x0, r.width());
        continue;
      }
      const int sy = flipV ? (rect.y1 - 1 - y) : (y - rect.y0);
      const std::uint32_t* st = &s->pixels[static_cast<std::size_t>(sy) * s->width];
      for (int x = r.x0; x < r.x1; ++x) {
        if (!src[x]) continue;
        const int sx = flipH ? (rect.x1 - 1 - x) : (x - rect.x0);
        // Only the stencil's alpha counts; its colours have no effect.
        const std::uint32_t cover = st[sx] >> 24;
        if (cover) OverInto(dst[x], cover == 255 ? src[x] : ScalePixel(src[x], cover));
      }
    }
    return;
  }
  const QuadMap m = MakeQuadMap(mask.corners);
  const IntRect r = BoundsOf(mask.corners).Intersect(area).Intersect(t.bounds());
  if (!m.ok || r.empty()) return;
  const PixelImage* s = mask.stencil;
  const float w = s ? static_cast<float>(s->width) : 1, h = s ? static_cast<float>(s->height) : 1;
  for (int y = r.y0; y < r.y1; ++y) {
    int xs, xe;
    if (!Span(m, y, r.x0, r.x1, xs, xe)) continue;
    const std::uint32_t* src = layer.row(y);
    std::uint32_t* dst = t.row(y);
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = xs; x < xe; ++x) {
      if (!src[x]) continue;
      std::uint32_t cover = 255;
      if (s) {
        const float px = static_cast<float>(x) + 0.5f;
        // Computed afresh for each pixel, not stepped, because empty layer pixels are skipped
        // before reaching this point.
        cover = Sample(*s, (m.u0 + m.ux * px + m.uy * py) * w, (m.v0 + m.vx * px + m.vy * py) * h) >> 24;
      }
      if (cover) OverInto(dst[x], cover == 255 ? src[x] : ScalePixel(src[x], cover));
    }
  }
}

}  // namespace trovik::sdl
