// The desktop window the game is shown in. The frame is drawn by the CPU
// compositor into a streaming texture the size of the window's drawable, which
// the renderer (the graphics card when there is one) puts on screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/raster.h"
#include "backends/sdl/sdl_ptr.h"
#include "engine/math.h"

namespace trovik::sdl {

// A portrait window for a canvas: 85% of the display's usable height, the
// canvas's aspect, never wider than the display.
Vec2 DefaultWindowSize(Vec2 canvasSize, Vec2 usableDisplaySize);

// The usable area (without task bars) of every connected display, in screen points.
std::vector<SDL_Rect> UsableDisplayBounds();

// Whether the machine's GL would rasterise on the processor, as far as can be
// told without starting GL: Mesa told so by its environment, or (on Linux) no
// GPU render node the process can open.
bool SoftwareGraphicsExpected();
// Whether this renderer draws on the processor: SDL's software renderer, or a
// GL renderer whose driver is a software one (its GL_RENDERER string).
bool RendersOnProcessor(SDL_Renderer* renderer);

class GameWindow {
 public:
  struct Settings {
    std::string title = "trovik";
    Vec2 canvasSize{720, 1280};
    Vec2 size{0, 0};  // window size in screen points; 0: DefaultWindowSize
    std::optional<SDL_Point> position;  // upper-left corner in screen points; none: centred
    bool fullscreen = false;
    bool softwareRenderer = false;  // skip the graphics card (debugging, old machines)
  };

  // Null with `error` filled when no window or renderer can be made.
  static std::unique_ptr<GameWindow> Open(const Settings& settings, std::string& error);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  // Drawable size in pixels (larger than the window's size on high-density screens).
  Vec2 outputSize() const;
  // Output pixels per window point, to place mouse positions.
  Vec2 pixelsPerPoint() const;
  bool vsync() const { return vsync_; }
  const std::string& rendererName() const { return rendererName_; }
  void ToggleFullscreen();
  bool fullscreen() const;
  // Where the window is and how large, in screen points; none while it is full
  // screen, minimised or maximised, when the size to come back to is not the shown one.
  std::optional<SDL_Rect> windowedGeometry() const;

  // The frame to draw into, the size of outputSize(); valid until Present.
  // False (with one error line) when no frame can be had.
  bool BeginFrame(PixelTarget& target);
  void Present();

 private:
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool locked_ = false;
  bool reported_ = false;
  bool vsync_ = false;
  std::string rendererName_;
};

}  // namespace trovik::sdl
