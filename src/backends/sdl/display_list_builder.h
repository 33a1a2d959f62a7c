// Walks the engine's display tree in drawing order and makes the frame's
// display list: roots in RootsInDrawOrder, children in order after their
// parent, each node placed by its local transform (translate * rotate * scale)
// exactly as Node::LocalToCanvas defines it, then mapped to output pixels
// through the canvas view.
//
// A node shown in the hierarchy draws its image (the sprite tinted by the
// image colour, or its rectangle in that colour without a sprite), then its
// text, then its children. A mask brackets its children; its own picture is
// drawn unless showMaskGraphic is off.
#pragma once

#include "backends/sdl/canvas_view.h"
#include "backends/sdl/display_list.h"
#include "backends/sdl/sprite_images.h"
#include "backends/sdl/text_cache.h"
#include "engine/engine.h"

namespace trovik::sdl {

class DisplayListBuilder {
 public:
  DisplayListBuilder(SpriteImages& sprites, TextCache& texts) : sprites_(sprites), texts_(texts) {}

  // `language` picks the default font faces of labels without a font.
  void Build(const Engine& engine, const CanvasView& view, platform::SystemLanguage language, DisplayList& out);

 private:
  void AddNode(const Node& node, const Affine2D& parentToOutput);
  void AddImage(const Node& node, const Image& image, const Affine2D& m);
  void AddText(const Node& node, const TextLabel& text, const Affine2D& m);
  void AddQuad(const Affine2D& m, const Rect& local, const PixelImage* image, Color color);

  SpriteImages& sprites_;
  TextCache& texts_;
  DisplayList* out_ = nullptr;
  CanvasView view_;
  platform::SystemLanguage language_ = platform::SystemLanguage::English;
};

}  // namespace trovik::sdl
