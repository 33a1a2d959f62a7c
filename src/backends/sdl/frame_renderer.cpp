#include "backends/sdl/frame_renderer.h"

#include <cmath>

namespace trovik::sdl {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
// The unsafe edges: black at 38%, premultiplied.
constexpr std::uint32_t kUnsafeShade = 0x60000000u;

// Whether the first thing drawn already covers the canvas with opaque pixels
// (a full-screen background), so clearing it first would be wasted.
bool CoversContent(const DisplayList& list, const IntRect& content) {
  if (list.commands.empty()) return false;
  const auto* q = std::get_if<Quad>(&list.commands.front());
  if (!q || !q->opaque) return false;
  IntRect r;
  bool fh, fv;
  if (!AxisAligned(q->corners, r, fh, fv)) return false;
  return r.x0 <= content.x0 && r.y0 <= content.y0 && r.x1 >= content.x1 && r.y1 >= content.y1;
}

}  // namespace

IntRect ContentPixels(const CanvasView& view) {
  const Rect c = view.contentRect();
  const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  return {x0, y0, x0 + static_cast<int>(std::lround(c.width)), y0 + static_cast<int>(std::lround(c.height))};
}

FrameRenderer::FrameRenderer(std::unique_ptr<TextFonts> fonts)
    : fonts_(std::move(fonts)), texts_(*fonts_), builder_(sprites_, texts_), painter_(scaled_) {}

void FrameRenderer::Render(const Engine& engine, const CanvasView& view, platform::SystemLanguage language,
                           const PixelTarget& target) {
  Build(engine, view, language);
  Paint(view, target);
  EndFrame();
}

void FrameRenderer::Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language) {
  list_.Clear();
  builder_.Build(engine, view, language, list_);
}

void FrameRenderer::Paint(const CanvasView& view, const PixelTarget& target) {
  const IntRect all = target.bounds();
  const IntRect content = ContentPixels(view).Intersect(all);
  // Bars around the canvas, then the canvas unless its background covers it.
  FillRect(target, all, {all.x0, all.y0, all.x1, content.y0}, kBlack, true);
  FillRect(target, all, {all.x0, content.y1, all.x1, all.y1}, kBlack, true);
  FillRect(target, all, {all.x0, content.y0, content.x0, content.y1}, kBlack, true);
  FillRect(target, all, {content.x1, content.y0, all.x1, content.y1}, kBlack, true);
  if (!CoversContent(list_, content)) FillRect(target, content, content, kBlack, true);
  painter_.Play(list_, target, content);

  if (insets_.any()) {
    // The unsafe edges of the simulated phone, shaded so the HUD's fit shows.
    const float s = view.scale();
    auto px = [s](float v) { return static_cast<int>(std::lround(v * s)); };
    const IntRect bands[4] = {
        {content.x0, content.y0, content.x0 + px(insets_.left), content.y1},
        {content.x1 - px(insets_.right), content.y0, content.x1, content.y1},
        {content.x0, content.y0, content.x1, content.y0 + px(insets_.top)},
        {content.x0, content.y1 - px(insets_.bottom), content.x1, content.y1},
    };
    for (const IntRect& b : bands) FillRect(target, content, b, kUnsafeShade, false);
  }
}

void FrameRenderer::EndFrame() {
  texts_.EndFrame();
  scaled_.EndFrame();
  // Sprites released by the game give their pictures back now and then.
  if (++frames_ % 300 == 0) sprites_.PurgeUnused();
}

}  // namespace trovik::sdl
