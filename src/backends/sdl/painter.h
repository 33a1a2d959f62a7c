// Draws a display list with an SDL renderer, masks included.
//
// A mask's contents are drawn into two offscreen layers the size of the output,
// over the mask's bounds only: a colour layer (premultiplied colour on opaque
// black) and a silhouette layer (1 - coverage, on opaque white, drawn with
// every picture in black). The mask's stencil (white, alpha = 1 - the mask
// picture's alpha) is then drawn over both — in black on the colour layer, in
// white on the silhouette — which scales the contents by the mask's alpha.
// Finally, within the mask's rectangle, the target is multiplied by the
// silhouette and the colour layer added:
//   target = target * (1 - a * m) + colour * m
// which is "contents over target" clipped by the mask's alpha m. Only SDL's
// standard blend modes are used, so the software renderer draws masks too.
#pragma once

#include <vector>

#include "backends/sdl/display_list.h"
#include "backends/sdl/sdl_ptr.h"

namespace trovik::sdl {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws onto the renderer's current target, clipped to `clip`.
  void Play(const DisplayList& list, const SDL_Rect& clip);
  // Drops the offscreen layers (their textures are lost on a device reset).
  void Reset() { layers_.clear(); }

 private:
  enum class Pass { Colour, Silhouette };
  struct Layer {
    TexturePtr colour;
    TexturePtr silhouette;
  };

  void PlayRange(const DisplayList& list, std::size_t begin, std::size_t end, Pass pass, int depth);
  void DrawQuad(const Quad& q, Pass pass);
  void DrawMasked(const DisplayList& list, std::size_t at, Pass pass, int depth);
  void DrawTextured(SDL_Texture* texture, const SDL_Vertex (&v)[4]);
  void Composite(const MaskBegin& mask, SDL_Texture* layer, SDL_BlendMode mode);
  Layer* LayerAt(int depth);
  void UseTarget(SDL_Texture* target, const SDL_Rect& clip);

  SDL_Renderer* renderer_;
  std::vector<Layer> layers_;
  int width_ = 0;
  int height_ = 0;
  SDL_Texture* target_ = nullptr;
  SDL_Rect clip_{};
  bool warnedNoTargets_ = false;
};

}  // namespace trovik::sdl
