/*
 * Reduces four picture-order corners to a whole-pixel rectangle plus flip flags when the shape is
 * upright, possibly mirrored. For a skewed or quarter-turned shape it returns false and leaves
 * both outputs untouched.
 */
#include "backends/sdl/display_list.h"

#include <cmath>

namespace trovik::sdl {

bool AxisAlignedRect(const SDL_FPoint (&c)[4], SDL_Rect& rect, SDL_RendererFlip& flip) {
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
  // Upper edge horizontal, right edge vertical, and the rest following.
  if (!same(c[0].y, c[1].y) || !same(c[1].x, c[2].x) || !same(c[2].y, c[3].y) || !same(c[3].x, c[0].x))
    return false;
  const float x0 = std::fmin(c[0].x, c[1].x), x1 = std::fmax(c[0].x, c[1].x);
  const float y0 = std::fmin(c[0].y, c[3].y), y1 = std::fmax(c[0].y, c[3].y);
  rect.x = static_cast<int>(std::lround(x0));
  rect.y = static_cast<int>(std::lround(y0));
  // Edges are rounded before subtracting, so quads sharing an edge still meet: 10.4 to 20.6 gives
  // x 10 and w 11.
  rect.w = static_cast<int>(std::lround(x1)) - rect.x;
  rect.h = static_cast<int>(std::lround(y1)) - rect.y;
  int f = SDL_FLIP_NONE;
  if (c[1].x < c[0].x) f |= SDL_FLIP_HORIZONTAL;
  if (c[3].y < c[0].y) f |= SDL_FLIP_VERTICAL;
  flip = static_cast<SDL_RendererFlip>(f);
  return true;
}

}  // namespace trovik::sdl
