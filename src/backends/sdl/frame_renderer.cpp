#include "backends/sdl/frame_renderer.h"

#include <cmath>

namespace trovik::sdl {

namespace {

SDL_Rect WholePixels(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FontCatalog& fonts)
    : renderer_(renderer), fonts_(fonts), textures_(renderer), texts_(renderer, fonts_),
      builder_(textures_, texts_), painter_(renderer) {}

void FrameRenderer::Render(const Engine& engine, const CanvasView& view, platform::SystemLanguage language) {
  Build(engine, view, language);
  Paint(view);
  EndFrame();
}

void FrameRenderer::Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language) {
  list_.Clear();
  builder_.Build(engine, view, language, list_);
}

void FrameRenderer::Paint(const CanvasView& view) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect content = WholePixels(view.contentRect());
  painter_.Play(list_, content);

  if (insets_.any()) {
    // The unsafe edges of the simulated phone, shaded so the HUD's fit shows.
    const float s = view.scale();
    const Rect c = view.contentRect();
    const Rect bands[4] = {
        {c.x, c.y, insets_.left * s, c.height},
        {c.x + c.width - insets_.right * s, c.y, insets_.right * s, c.height},
        {c.x, c.y, c.width, insets_.top * s},
        {c.x, c.y + c.height - insets_.bottom * s, c.width, insets_.bottom * s},
    };
    SDL_RenderSetClipRect(renderer_, &content);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 96);
    for (const Rect& b : bands) {
      if (b.width <= 0 || b.height <= 0) continue;
      const SDL_Rect r = WholePixels(b);
      SDL_RenderFillRect(renderer_, &r);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void FrameRenderer::EndFrame() {
  texts_.EndFrame();
  // Sprites released by the game give their textures back now and then.
  if (++frames_ % 300 == 0) textures_.PurgeUnused();
}

void FrameRenderer::ResetDevice() {
  list_.Clear();
  texts_.Clear();
  textures_.Clear();
  painter_.Reset();
}

}  // namespace trovik::sdl
