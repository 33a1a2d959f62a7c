// The page the game is shown on: a canvas filling the viewport, its backing
// store sized to the viewport and the device pixel ratio (no finer than the
// reference canvas needs), the frame put on it, and the page's events — touch
// and mouse as one pointer, visibility, focus, reachability, the back gesture
// and the page going away — handed to a listener.
#pragma once

#include <cstdint>
#include <string>

#include "backends/sdl/canvas_view.h"
#include "engine/pointer_input.h"
#include "platform/device.h"

namespace trovik::web {

class PageListener {
 public:
  virtual ~PageListener() = default;
  // Any touch, click or key: the moment a browser lets sound start.
  virtual void OnGesture() {}
  virtual void OnVisibility(bool hidden) = 0;
  virtual void OnFocus(bool focused) = 0;
  virtual void OnOnline(bool online) = 0;
  // The browser's back gesture or button (and the Escape key).
  virtual void OnBack() = 0;
  // The page is being closed or left; it may not come back.
  virtual void OnPageHide() = 0;
};

struct PageInsets {
  float left = 0, right = 0, top = 0, bottom = 0;  // canvas units
};

class WebPage {
 public:
  // Registers the page's event handlers. `input` receives the pointer.
  WebPage(Vec2 canvasSize, PageListener& listener, PointerInput& input);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Once per frame before drawing: sizes the canvas's backing store to the
  // page. The view maps the canvas onto it.
  void Layout();
  const sdl::CanvasView& view() const { return view_; }
  // The page's safe-area insets (env(safe-area-inset-*)) in canvas units.
  PageInsets insets() const;
  // Puts the frame (0xAARRGGBB, the backing store's size) on the canvas. On a
  // 2D canvas (no WebGL) the pixels are reordered in place: draw the next
  // frame afresh.
  void Present(std::uint32_t* pixels, int width, int height);
  // Lets go of a pointer held (the page hides or loses focus).
  void CancelPointer();

  // Called by the event handlers.
  void Touch(int kind, int id, long cssX, long cssY);
  void Mouse(int kind, int button, long cssX, long cssY);
  PageListener& listener() { return listener_; }

  // The page's facts.
  static std::string Language();  // ?lang=, else navigator.language
  static bool Online();
  static platform::RuntimePlatform Platform();
  static std::string QueryParameter(const std::string& name);

 private:
  Vec2 ToOutput(long cssX, long cssY) const;
  void Press(Vec2 pixel);
  void Move(Vec2 pixel);
  void Release(Vec2 pixel);

  Vec2 canvasSize_;
  PageListener& listener_;
  PointerInput& input_;
  sdl::CanvasView view_;
  double cssWidth_ = 0, cssHeight_ = 0;
  int backingWidth_ = 0, backingHeight_ = 0;
  long finger_ = -1;  // the touch that holds the pointer
  bool mouseHeld_ = false;
  Vec2 last_{};
};

}  // namespace trovik::web
