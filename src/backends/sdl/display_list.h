// One frame's drawing, in order: textured or plain quads in output pixels, and
// mask brackets whose contents are drawn only where the mask's picture is.
//
// The tree walk (display_list_builder.h) makes the list; the painter
// (painter.h) draws it. Keeping them apart lets the walk be measured and tested
// on its own.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include <SDL.h>

namespace trovik::sdl {

// Corners are in picture order: upper-left, upper-right, lower-right,
// lower-left of the picture (so a mirrored node has them mirrored on screen).
struct Quad {
  SDL_Vertex v[4];
  SDL_Texture* texture = nullptr;  // null: filled with the vertex colour
  bool opaque = false;             // fully opaque: may be drawn without blending
};

struct MaskBegin {
  SDL_FPoint corners[4];           // the mask's rectangle, picture order
  SDL_Texture* stencil = nullptr;  // the mask's alpha stencil; null: the rectangle clips
  std::size_t end = 0;             // index of the matching MaskEnd
};

struct MaskEnd {};

using DrawCommand = std::variant<Quad, MaskBegin, MaskEnd>;

struct DisplayList {
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
};

// Whether four corners in picture order form a rectangle with axis-aligned
// sides; if so, `rect` gets it in whole pixels and `flip` the mirroring.
bool AxisAlignedRect(const SDL_FPoint (&corners)[4], SDL_Rect& rect, SDL_RendererFlip& flip);

}  // namespace trovik::sdl
