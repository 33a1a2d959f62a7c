#include "backends/sdl/painter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"

namespace trovik::sdl {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_Rect Bounds(const SDL_FPoint (&c)[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  return {ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0};
}

void Corners(const SDL_Vertex (&v)[4], SDL_FPoint (&c)[4]) {
  for (int i = 0; i < 4; ++i) c[i] = v[i].position;
}

}  // namespace

void Painter::UseTarget(SDL_Texture* target, const SDL_Rect& clip) {
  if (target != target_) SDL_SetRenderTarget(renderer_, target);
  target_ = target;
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void Painter::Play(const DisplayList& list, const SDL_Rect& clip) {
  target_ = SDL_GetRenderTarget(renderer_);
  if (target_) {
    SDL_QueryTexture(target_, nullptr, nullptr, &width_, &height_);
  } else {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  }
  for (auto& layer : layers_) {
    int w = 0, h = 0;
    if (layer.colour) SDL_QueryTexture(layer.colour.get(), nullptr, nullptr, &w, &h);
    if (w != width_ || h != height_) {
      layers_.clear();
      break;
    }
  }
  UseTarget(target_, clip);
  PlayRange(list, 0, list.commands.size(), Pass::Colour, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::PlayRange(const DisplayList& list, std::size_t begin, std::size_t end, Pass pass, int depth) {
  for (std::size_t i = begin; i < end; ++i) {
    const DrawCommand& c = list.commands[i];
    if (const auto* q = std::get_if<Quad>(&c)) {
      DrawQuad(*q, pass);
    } else if (const auto* m = std::get_if<MaskBegin>(&c)) {
      DrawMasked(list, i, pass, depth);
      i = m->end;
    }
  }
}

void Painter::DrawTextured(SDL_Texture* texture, const SDL_Vertex (&v)[4]) {
  SDL_FPoint c[4];
  Corners(v, c);
  SDL_Rect rect;
  SDL_RendererFlip flip;
  // Axis-aligned pictures take the blitter's fast path; rotated ones are drawn
  // as two triangles.
  if (AxisAlignedRect(c, rect, flip)) {
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopy(renderer_, texture, nullptr, &rect);
    else
      SDL_RenderCopyEx(renderer_, texture, nullptr, &rect, 0, nullptr, flip);
    return;
  }
  SDL_RenderGeometry(renderer_, texture, v, 4, kQuadIndices, 6);
}

void Painter::DrawQuad(const Quad& q, Pass pass) {
  const SDL_Color col = q.v[0].color;
  const bool silhouette = pass == Pass::Silhouette;
  const SDL_Color use = silhouette ? SDL_Color{0, 0, 0, col.a} : col;
  const SDL_BlendMode blend = q.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (!q.texture) {
    SDL_FPoint c[4];
    Corners(q.v, c);
    SDL_Rect rect;
    SDL_RendererFlip flip;
    if (AxisAlignedRect(c, rect, flip)) {
      SDL_SetRenderDrawBlendMode(renderer_, blend);
      SDL_SetRenderDrawColor(renderer_, use.r, use.g, use.b, use.a);
      SDL_RenderFillRect(renderer_, &rect);
      return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {q.v[i].position, use, q.v[i].tex_coord};
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6);
    return;
  }
  SDL_SetTextureBlendMode(q.texture, blend);
  SDL_SetTextureColorMod(q.texture, use.r, use.g, use.b);
  SDL_SetTextureAlphaMod(q.texture, use.a);
  if (silhouette) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {q.v[i].position, use, q.v[i].tex_coord};
    DrawTextured(q.texture, v);
  } else {
    DrawTextured(q.texture, q.v);
  }
}

Painter::Layer* Painter::LayerAt(int depth) {
  while (static_cast<int>(layers_.size()) <= depth) {
    Layer layer;
    layer.colour.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_));
    layer.silhouette.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_));
    if (!layer.colour || !layer.silhouette) {
      if (!warnedNoTargets_)
        Log::Get().Error(fmt::format("Masks: offscreen layers unavailable ({}); masked contents are drawn unclipped",
                                     LastSdlError()));
      warnedNoTargets_ = true;
      return nullptr;
    }
    layers_.push_back(std::move(layer));
  }
  return &layers_[depth];
}

void Painter::Composite(const MaskBegin& mask, SDL_Texture* layer, SDL_BlendMode mode) {
  SDL_SetTextureBlendMode(layer, mode);
  SDL_SetTextureColorMod(layer, 255, 255, 255);
  SDL_SetTextureAlphaMod(layer, 255);
  SDL_Rect rect;
  SDL_RendererFlip flip;
  if (AxisAlignedRect(mask.corners, rect, flip)) {
    SDL_RenderCopy(renderer_, layer, &rect, &rect);
    return;
  }
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint p = mask.corners[i];
    v[i] = {p, {255, 255, 255, 255}, {p.x / static_cast<float>(width_), p.y / static_cast<float>(height_)}};
  }
  SDL_RenderGeometry(renderer_, layer, v, 4, kQuadIndices, 6);
}

void Painter::DrawMasked(const DisplayList& list, std::size_t at, Pass pass, int depth) {
  const auto& mask = std::get<MaskBegin>(list.commands[at]);
  SDL_Rect bounds = Bounds(mask.corners);
  SDL_Rect area;
  if (!SDL_IntersectRect(&bounds, &clip_, &area)) return;
  Layer* layer = LayerAt(depth);
  if (!layer) {
    PlayRange(list, at + 1, mask.end, pass, depth);
    return;
  }
  // Deeper masks may add layers (and move the vector): keep the textures.
  SDL_Texture* const silhouette = layer->silhouette.get();
  SDL_Texture* const colour = layer->colour.get();
  SDL_Texture* const parentTarget = target_;
  const SDL_Rect parentClip = clip_;

  static constexpr SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto layerPass = [&](SDL_Texture* target, Uint8 background, Pass contents) {
    UseTarget(target, area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background, background, background, 255);
    SDL_RenderFillRect(renderer_, &area);
    PlayRange(list, at + 1, mask.end, contents, depth + 1);
    if (mask.stencil) {
      // Stencil colour: white on the silhouette, black on the colour layer.
      const Uint8 ink = contents == Pass::Silhouette ? 255 : 0;
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = {mask.corners[i], {ink, ink, ink, 255}, kUv[i]};
      SDL_SetTextureBlendMode(mask.stencil, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(mask.stencil, ink, ink, ink);
      SDL_SetTextureAlphaMod(mask.stencil, 255);
      DrawTextured(mask.stencil, v);
    }
  };
  layerPass(silhouette, 255, Pass::Silhouette);
  if (pass == Pass::Colour) layerPass(colour, 0, Pass::Colour);

  UseTarget(parentTarget, parentClip);
  Composite(mask, silhouette, SDL_BLENDMODE_MOD);
  if (pass == Pass::Colour) Composite(mask, colour, SDL_BLENDMODE_ADD);
}

}  // namespace trovik::sdl
