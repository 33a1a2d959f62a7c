#include "backends/sdl/display_list_builder.h"

#include <algorithm>
#include <cmath>

namespace trovik::sdl {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Picture-order corners of a local rectangle (y up): upper-left first.
void Corners(const Affine2D& m, const Rect& r, SDL_FPoint (&out)[4]) {
  const Vec2 p[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 q = m.Apply(p[i]);
    out[i] = {q.x, q.y};
  }
}

bool OutsideOutput(const SDL_FPoint (&c)[4], const Rect& content) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return x1 <= content.x || y1 <= content.y || x0 >= content.x + content.width || y0 >= content.y + content.height;
}

}  // namespace

void DisplayListBuilder::Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language,
                               DisplayList& out) {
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
  Corners(m, node.localRect(), mask.corners);
  if (std::fabs(m.Determinant()) < 1e-9f || OutsideOutput(mask.corners, view_.contentRect())) return;
  if (const auto& image = node.image(); image && image->sprite)
    if (const SpriteTexture* stencil = textures_.MaskStencil(image->sprite)) mask.stencil = stencil->texture.get();
  const std::size_t begin = out_->commands.size();
  out_->commands.emplace_back(mask);
  for (const auto& child : node.children()) AddNode(*child, m);
  if (out_->commands.size() == begin + 1) {  // nothing inside: no mask work
    out_->commands.pop_back();
    return;
  }
  std::get<MaskBegin>(out_->commands[begin]).end = out_->commands.size();
  out_->commands.emplace_back(MaskEnd{});
}

void DisplayListBuilder::AddImage(const Node& node, const Image& image, const Affine2D& m) {
  if (image.color.a <= 0) return;
  if (!image.sprite) {
    AddQuad(m, node.localRect(), nullptr, image.color, false, false);
    return;
  }
  const SpriteTexture* picture = textures_.Picture(image.sprite);
  if (!picture) return;
  AddQuad(m, node.localRect(), picture->texture.get(), image.color, picture->opaque, false);
}

void DisplayListBuilder::AddText(const Node& node, const TextLabel& label, const Affine2D& m) {
  if (label.color.a <= 0 || label.text.empty()) return;
  const float scale = view_.scale();
  const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
  const Rect r = node.localRect();
  const int wrap = std::max(1, static_cast<int>(std::floor(r.width * scale + 0.01f)));
  const TextTexture* text = texts_.Get(label, pixelSize, wrap, language_);
  if (!text) return;
  const float w = static_cast<float>(text->width) / scale;
  const float h = static_cast<float>(text->height) / scale;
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
  AddQuad(m, {x, y, w, h}, text->texture.get(), label.color, false, true);
}

bool DisplayListBuilder::AddQuad(const Affine2D& m, const Rect& local, SDL_Texture* texture, Color color,
                                 bool opaqueTexture, bool snapToPixels) {
  if (local.width <= 0 || local.height <= 0 || std::fabs(m.Determinant()) < 1e-9f) return false;
  SDL_FPoint c[4];
  Corners(m, local, c);
  if (OutsideOutput(c, view_.contentRect())) return false;
  if (snapToPixels) {
    // Text drawn at its own resolution lands on whole pixels, so it stays sharp.
    SDL_Rect rect;
    SDL_RendererFlip flip;
    if (AxisAlignedRect(c, rect, flip)) {
      const float dx = std::round(c[0].x) - c[0].x, dy = std::round(c[0].y) - c[0].y;
      for (auto& p : c) p = {p.x + dx, p.y + dy};
    }
  }
  Quad q;
  const SDL_Color col = ToSdl(color);
  static constexpr SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) q.v[i] = {c[i], col, kUv[i]};
  q.texture = texture;
  q.opaque = col.a == 255 && (texture == nullptr || opaqueTexture);
  out_->commands.emplace_back(q);
  return true;
}

}  // namespace trovik::sdl
