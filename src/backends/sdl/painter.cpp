/*
 * Walks a flat list of draw commands and turns them into pixel writes. Play limits the clip to the
 * target and starts PlayRange, which draws quads directly and hands masks to DrawMasked; that
 * replays the mask's contents through PlayRange one depth deeper, into a layer, and merges the
 * layer back. Layers are kept between calls, one buffer per nesting depth, so an inner mask does
 * not overwrite its parent's contents.
 */
#include "backends/sdl/painter.h"

#include <cmath>

namespace trovik::sdl {

namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void Painter::Play(const DisplayList& list, const PixelTarget& target, const IntRect& clip) {
  PlayRange(list, 0, list.commands.size(), target, clip.Intersect(target.bounds()), 0);
}

void Painter::PlayRange(const DisplayList& list, std::size_t begin, std::size_t end, const PixelTarget& target,
                        const IntRect& clip, int depth) {
  for (std::size_t i = begin; i < end; ++i) {
    const DrawCommand& c = list.commands[i];
    if (const auto* q = std::get_if<Quad>(&c)) {
      DrawQuad(*q, target, clip);
    } else if (const auto* m = std::get_if<MaskBegin>(&c)) {
      DrawMasked(list, i, target, clip, depth);
      // DrawMasked has already played the contents, so they are skipped here. With a mask at 3 and
      // end 7 it plays 4 to 6, and the loop goes on at 8.
      i = m->end;
    }
  }
}

void Painter::DrawQuad(const Quad& q, const PixelTarget& target, const IntRect& clip) {
  const Tint tint = MakeTint(q.r, q.g, q.b, q.a);
  IntRect rect;
  bool flipH = false, flipV = false;
  const bool aligned = AxisAligned(q.corners, rect, flipH, flipV);
  if (!q.image) {
    if (aligned)
      FillRect(target, clip, rect, TintPixel(tint), q.opaque);
    else
      FillQuad(target, clip, q.corners, TintPixel(tint));
    return;
  }
  if (aligned) {
    if (rect.empty()) return;
    const PixelImage& img = scaled_.At(*q.image, rect.width(), rect.height());
    BlitImage(target, clip, img, rect.x0, rect.y0, flipH, flipV, tint, q.opaque);
    return;
  }
  // Rotated: shrinking pictures are resampled first so they do not alias.
  const int w = static_cast<int>(std::lround(Length(q.corners[1] - q.corners[0])));
  const int h = static_cast<int>(std::lround(Length(q.corners[3] - q.corners[0])));
  // A side must lose more than a tenth to count: a picture 100 wide is resampled at 89 but used as
  // it is at 90.
  const bool shrinks = w < q.image->width * 9 / 10 || h < q.image->height * 9 / 10;
  const PixelImage& img = shrinks && w > 0 && h > 0 ? scaled_.At(*q.image, w, h) : *q.image;
  DrawImageQuad(target, clip, img, q.corners, tint);
}

PixelTarget Painter::Layer(int depth, int width, int height) {
  if (width != layerWidth_ || height != layerHeight_) {
    layers_.clear();
    layerWidth_ = width;
    layerHeight_ = height;
  }
  // Growing layers_ moves the unique_ptrs, not the pixels, so targets already handed to outer
  // masks stay valid.
  while (static_cast<int>(layers_.size()) <= depth)
    layers_.push_back(std::make_unique<std::vector<std::uint32_t>>(static_cast<std::size_t>(width) * height, 0));
  return {layers_[depth]->data(), width, height, width};
}

void Painter::DrawMasked(const DisplayList& list, std::size_t at, const PixelTarget& target, const IntRect& clip,
                         int depth) {
  const auto& mask = std::get<MaskBegin>(list.commands[at]);
  const IntRect area = BoundsOf(mask.corners).Intersect(clip);
  if (area.empty()) return;
  const PixelTarget layer = Layer(depth, target.width, target.height);
  // The layer still holds whatever was last drawn at this depth; wiping the area is enough, as the
  // contents are clipped to it.
  FillRect(layer, area, area, 0, true);
  PlayRange(list, at + 1, mask.end, layer, area, depth + 1);

  MaskCoverage coverage;
  std::copy(std::begin(mask.corners), std::end(mask.corners), coverage.corners);
  if (mask.stencil) {
    IntRect rect;
    bool flipH = false, flipV = false;
    if (AxisAligned(mask.corners, rect, flipH, flipV))
      coverage.stencil = rect.empty() ? nullptr : &scaled_.At(*mask.stencil, rect.width(), rect.height());
    else
      coverage.stencil = mask.stencil;
    // An empty mask rectangle shows nothing; a null stencil passed on would count as a mask
    // without a picture.
    if (!coverage.stencil) return;
  }
  CompositeLayer(target, layer, area, coverage);
}

}  // namespace trovik::sdl
