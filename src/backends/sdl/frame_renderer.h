// Draws one frame of the engine's display tree onto an SDL renderer: the bars
// around the canvas black, the canvas clipped to its rectangle, and, when the
// player simulates a phone's safe area, its unsafe edges shaded.
#pragma once

#include "backends/sdl/canvas_view.h"
#include "backends/sdl/display_list_builder.h"
#include "backends/sdl/font_library.h"
#include "backends/sdl/painter.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"
#include "engine/engine.h"

namespace trovik::sdl {

// Insets of the safe area from the canvas edges, in canvas units.
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, FontCatalog& fonts);

  void setSafeAreaInsets(SafeAreaInsets insets) { insets_ = insets; }

  // Build then Paint then EndFrame.
  void Render(const Engine& engine, const CanvasView& view, platform::SystemLanguage language);
  // The two halves of a frame, apart for measuring.
  void Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language);
  void Paint(const CanvasView& view);
  void EndFrame();

  // The renderer lost its textures (a device reset): everything is made again.
  void ResetDevice();

  const DisplayList& displayList() const { return list_; }
  TextureCache& textures() { return textures_; }
  TextCache& texts() { return texts_; }

 private:
  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  TextureCache textures_;
  TextCache texts_;
  DisplayListBuilder builder_;
  Painter painter_;
  DisplayList list_;
  SafeAreaInsets insets_;
  std::uint64_t frames_ = 0;
};

}  // namespace trovik::sdl
