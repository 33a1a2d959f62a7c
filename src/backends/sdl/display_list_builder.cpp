/*
 * Turns the node tree into a flat list of quads and mask brackets by a depth-first walk,
 * multiplying each node's transform onto its parent's on the way down. Images and texts both end
 * in AddQuad, which drops what has no area or lies outside the canvas and appends the rest. The
 * output list, view and language are members set by Build for the length of one walk, so the other
 * methods work only while Build is running.
 */
#include "backends/sdl/display_list_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backends/sdl/raster.h"

namespace trovik::sdl {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Picture-order corners of a local rectangle (y up): upper-left first.
void PlaceCorners(const Affine2D& m, const Rect& r, Vec2 (&out)[4]) {
  const Vec2 p[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = m.Apply(p[i]);
}

// Touching counts as outside: a quad whose right edge lies exactly on the content's left edge
// covers none of it.
bool OutsideOutput(const Vec2 (&c)[4], const Rect& content) {
  const CornerExtent e = ExtentOf(c);
  return e.x1 <= content.x || e.y1 <= content.y || e.x0 >= content.x + content.width ||
         e.y0 >= content.y + content.height;
}

}  // namespace

void DisplayListBuilder::Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language,
                               DisplayList& out) {
  // Commands are appended to whatever the list holds, so the caller clears it between frames.
  out_ = &out;
  view_ = view;
  language_ = language;
  const Vec2 cs = engine.canvasSize();
  // A root's space is the canvas with its origin at the canvas centre.
  const Affine2D rootToOutput = view.CanvasToOutput() * Affine2D::Translate({cs.x / 2, cs.y / 2});
  for (const Node* root : engine.RootsInDrawOrder()) AddNode(*root, rootToOutput);
  out_ = nullptr;
}

void DisplayListBuilder::AddNode(const Node& node, const Affine2D& parentToOutput) {
  // An inactive node ends the walk here, which hides its whole subtree; a disabled image or text
  // below hides only itself.
  if (!node.activeSelf()) return;
  const Affine2D m = parentToOutput * node.LocalToParent();
  if (const auto& image = node.image(); image && image->enabled && (!node.isMask() || node.showMaskGraphic()))
    AddImage(node, *image, m);
  if (const auto& text = node.text(); text && text->enabled) AddText(node, *text, m);
  if (node.childCount() == 0) return;

  if (!node.isMask()) {
    for (const auto& child : node.children()) AddNode(*child, m);
    return;
  }
  MaskBegin mask;
  PlaceCorners(m, node.localRect(), mask.corners);
  // Contents can show only inside the mask, so a flat or off-canvas mask lets the whole subtree be
  // skipped, wherever the children lie.
  if (std::fabs(m.Determinant()) < 1e-9f || OutsideOutput(mask.corners, view_.contentRect())) return;
  // The image's enabled flag and colour are not consulted: a mask with a disabled image still
  // clips by its sprite. Without a sprite the stencil stays null and the rectangle clips.
  if (const auto& image = node.image(); image && image->sprite) {
    mask.stencil = sprites_.Picture(image->sprite);
    if (!mask.stencil) return;  // an undecodable mask shows nothing of its contents
  }
  const std::size_t begin = out_->commands.size();
  out_->commands.emplace_back(mask);
  for (const auto& child : node.children()) AddNode(*child, m);
  if (out_->commands.size() == begin + 1) {  // nothing inside: no mask work
    out_->commands.pop_back();
    return;
  }
  // The opening command is reached by index because the children may have made the vector
  // reallocate. A mask at index 4 with two quads inside gets end 7, the slot the next line fills.
  std::get<MaskBegin>(out_->commands[begin]).end = out_->commands.size();
  out_->commands.emplace_back(MaskEnd{});
}

void DisplayListBuilder::AddImage(const Node& node, const Image& image, const Affine2D& m) {
  if (image.color.a <= 0) return;
  if (!image.sprite) {
    AddQuad(m, node.localRect(), nullptr, image.color);
    return;
  }
  // A sprite without a picture draws nothing; falling back to a null image would fill the
  // rectangle with the plain colour.
  if (const PixelImage* picture = sprites_.Picture(image.sprite)) AddQuad(m, node.localRect(), picture, image.color);
}

void DisplayListBuilder::AddText(const Node& node, const TextLabel& label, const Affine2D& m) {
  if (label.color.a <= 0 || label.text.empty()) return;
  const float scale = view_.scale();
  const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
  const Rect r = node.localRect();
  // The 0.01 keeps float error from costing a pixel: 299.995 would floor to 299 and could wrap a
  // line that fits in 300. The width is at least 1 even for an empty rectangle.
  const int wrap = std::max(1, static_cast<int>(std::floor(r.width * scale + 0.01f)));
  const PixelImage* text = texts_.Get(label, pixelSize, wrap, language_);
  if (!text) return;
  // The text picture is made in output pixels, while m already contains the view's scale, so the
  // size is divided back to local units: 120 pixels at scale 2 are 60 units.
  const float w = static_cast<float>(text->width) / scale;
  const float h = static_cast<float>(text->height) / scale;
  // Centred on both axes by default; the two switches then override x and y separately. As y
  // points up, a text 40 high in a rectangle 100 high sits at 60 for upper, 30 for middle and 0
  // for lower, measured from r.y.
  float x = r.x + (r.width - w) / 2;
  float y = r.y + (r.height - h) / 2;
  switch (label.alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft: x = r.x; break;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: x = r.x + r.width - w; break;
    default: break;
  }
  switch (label.alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight: y = r.y + r.height - h; break;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight: y = r.y; break;
    default: break;
  }
  AddQuad(m, {x, y, w, h}, text, label.color);
}

void DisplayListBuilder::AddQuad(const Affine2D& m, const Rect& local, const PixelImage* image, Color color) {
  if (local.width <= 0 || local.height <= 0 || std::fabs(m.Determinant()) < 1e-9f) return;
  Quad q;
  PlaceCorners(m, local, q.corners);
  if (OutsideOutput(q.corners, view_.contentRect())) return;
  q.image = image;
  q.r = ToByte(color.r);
  q.g = ToByte(color.g);
  q.b = ToByte(color.b);
  q.a = ToByte(color.a);
  // A tint of full alpha is not enough, as the picture itself may have transparent pixels.
  q.opaque = q.a == 255 && (image == nullptr || image->opaque);
  out_->commands.emplace_back(q);
}

}  // namespace trovik::sdl
