// Draws one frame of the engine's display tree into a pixel target: the bars
// around the canvas black, the canvas clipped to its rectangle, and, when the
// player simulates a phone's safe area, its unsafe edges shaded.
//
// All drawing is done by the CPU compositor (painter.h) into memory; the window
// only presents the result, so the window, the off-screen screenshots and the
// tests see the same pixels.
#pragma once

#include <memory>

#include "backends/sdl/canvas_view.h"
#include "backends/sdl/display_list_builder.h"
#include "backends/sdl/font_catalog.h"
#include "backends/sdl/painter.h"
#include "backends/sdl/scaled_images.h"
#include "backends/sdl/sprite_images.h"
#include "backends/sdl/text_cache.h"
#include "engine/engine.h"

namespace trovik::sdl {

// Insets of the safe area from the canvas edges, in canvas units.
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

class FrameRenderer {
 public:
  // Text through SDL_ttf with the catalogue's faces (the desktop).
  explicit FrameRenderer(FontCatalog& fonts);
  // Text with fonts of another backend's (the browser's).
  explicit FrameRenderer(std::unique_ptr<TextFonts> fonts);

  void setSafeAreaInsets(SafeAreaInsets insets) { insets_ = insets; }

  // Build then Paint then EndFrame. The view's output size is the target's size.
  void Render(const Engine& engine, const CanvasView& view, platform::SystemLanguage language,
              const PixelTarget& target);
  // The parts of a frame, apart for measuring.
  void Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language);
  void Paint(const CanvasView& view, const PixelTarget& target);
  void EndFrame();

  const DisplayList& displayList() const { return list_; }
  SpriteImages& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

 private:
  std::unique_ptr<TextFonts> fonts_;
  SpriteImages sprites_;
  ScaledImages scaled_;
  TextCache texts_;
  DisplayListBuilder builder_;
  Painter painter_;
  DisplayList list_;
  SafeAreaInsets insets_;
  std::uint64_t frames_ = 0;
};

// The canvas's rectangle in whole output pixels.
IntRect ContentPixels(const CanvasView& view);

}  // namespace trovik::sdl
