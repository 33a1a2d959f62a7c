/*
 * Connects one browser page to the game: page events come in through handlers, and frames go out
 * to the canvas. Emscripten's callbacks get the WebPage as their user data, while the exported C
 * functions called from JavaScript find it through a global pointer. Touch and mouse positions go
 * from CSS pixels to backing-store pixels to canvas units before they reach the pointer input, so
 * they depend on the sizes the latest Layout stored. Layout belongs before drawing, because the
 * view, the insets and the frame size follow from it. On the JavaScript side, state is kept in
 * Module.trovikPage, which the constructor creates before a frame can be presented.
 */
#include "backends/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace trovik::web {

namespace {

// The exported C functions take no user data, so they reach the page through this. The constructor
// sets it and the destructor clears it; with two pages alive, the one constructed last gets the
// events.
WebPage* g_page = nullptr;

constexpr const char* kCanvas = "#canvas";

// Passed as plain int, since Touch and Mouse are declared with int in the header. Both treat kUp
// and kCancel alike, through their default case.
enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto* page = static_cast<WebPage*>(data);
  const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kDown
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kUp
                                                        : kCancel;
  // Both ends of a touch count as a gesture, because browsers differ in which of them lets sound
  // start.
  if (kind == kDown || kind == kUp) page->listener().OnGesture();
  // The event lists the other fingers on the screen too, so only the entries marked as changed are
  // passed on.
  for (int i = 0; i < e->numTouches; ++i)
    if (e->touches[i].isChanged) page->Touch(kind, e->touches[i].identifier, e->touches[i].clientX, e->touches[i].clientY);
  // Handled here: no scrolling, zooming or mouse events made from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto* page = static_cast<WebPage*>(data);
  const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kDown : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove : kUp;
  if (kind == kDown) page->listener().OnGesture();
  page->Mouse(kind, e->button, e->clientX, e->clientY);
  // EM_TRUE suppresses the browser's default action. Only the press on the canvas is claimed;
  // moves and releases are heard on the whole window and stay available to the page.
  return kind == kDown ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data) {
  auto* page = static_cast<WebPage*>(data);
  page->listener().OnGesture();
  // A held Escape key repeats its keydown, and without the repeat check one long press would go
  // back several times. The std::string makes this a comparison of text, not of pointers.
  if (!e->repeat && std::string(e->key) == "Escape") {
    page->listener().OnBack();
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto* page = static_cast<WebPage*>(data);
  // Released before the listener is told, so the game doesn't go into its hidden state with a
  // press still held; the real release may never arrive here.
  if (e->hidden) page->CancelPointer();
  page->listener().OnVisibility(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  auto* page = static_cast<WebPage*>(data);
  const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
  if (!focused) page->CancelPointer();
  page->listener().OnFocus(focused);
  return EM_FALSE;
}

}  // namespace

}  // namespace trovik::web

// KEEPALIVE keeps the linker from dropping a function that only JavaScript calls, there under the
// name with a leading underscore. The window listeners calling it outlive the WebPage, so the null
// check drops events that come after its destruction.
extern "C" EMSCRIPTEN_KEEPALIVE void trovik_web_online(int online) {
  if (trovik::web::g_page) trovik::web::g_page->listener().OnOnline(online != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void trovik_web_back() {
  if (trovik::web::g_page) trovik::web::g_page->listener().OnBack();
}
extern "C" EMSCRIPTEN_KEEPALIVE void trovik_web_page_hide() {
  if (trovik::web::g_page) {
    // The pointer is let go first, so whatever the listener does on leaving sees no press in
    // progress.
    trovik::web::g_page->CancelPointer();
    trovik::web::g_page->listener().OnPageHide();
  }
}

// clang-format off
EM_JS(void, trovik_page_listen, (), {
  var P = Module.trovikPage = Module.trovikPage || {};
  window.addEventListener('online', function () { Module._trovik_web_online(1); });
  window.addEventListener('offline', function () { Module._trovik_web_online(0); });
  window.addEventListener('pagehide', function () { Module._trovik_web_page_hide(); });
  // The back gesture: one entry of our own stays on top of the history, and
  // going back from it is the game's back button, not leaving the page.
  if (!history.state || !history.state.trovik) history.pushState({ trovik: 1 }, "");
  window.addEventListener('popstate', function () {
    // Going back has used up our entry. Pushing a new one before the game is told means the next
    // back gesture also lands here and not on the previous site.
    history.pushState({ trovik: 1 }, "");
    Module._trovik_web_back();
  });
  // env(safe-area-inset-*) is readable only through an element's style.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  P.insets = function () {
    var s = getComputedStyle(probe);
    // The order is left, right, top, bottom, which is what the side index of trovik_page_inset
    // counts on, unlike the top, right, bottom, left order of the padding above. parseFloat turns
    // "12px" into 12, and a value that is no number becomes 0.
    return [parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingRight) || 0,
            parseFloat(s.paddingTop) || 0, parseFloat(s.paddingBottom) || 0];
  };
});

EM_JS(double, trovik_page_inset, (int side), {
  var P = Module.trovikPage;
  return P && P.insets ? P.insets()[side] : 0;
});

// The frame goes up as a texture drawn by WebGL, whose shader puts the bytes
// of 0xAARRGGBB words (B, G, R, A in memory) in their places; without WebGL
// (or with ?present=2d) the words are reordered here and put on a 2D canvas.
// Returns 1 when the pixels were used as they are, 0 when they must be reordered first.
EM_JS(int, trovik_page_gl, (), {
  var P = Module.trovikPage;
  if (P.mode) return P.mode === 'gl' ? 1 : 0;
  P.canvas = document.getElementById('canvas');
  var gl = new URLSearchParams(location.search).get('present') === '2d' ? null :
    P.canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, premultipliedAlpha: false });
  if (!gl) { P.mode = '2d'; P.ctx = P.canvas.getContext('2d', { alpha: false }); return 0; }
  var vs = gl.createShader(gl.VERTEX_SHADER);
  gl.shaderSource(vs, 'attribute vec2 p; varying vec2 t; void main() { t = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5); gl_Position = vec4(p, 0.0, 1.0); }');
  gl.compileShader(vs);
  var fs = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(fs, 'precision mediump float; varying vec2 t; uniform sampler2D s; void main() { vec4 c = texture2D(s, t); gl_FragColor = vec4(c.b, c.g, c.r, 1.0); }');
  gl.compileShader(fs);
  var prog = gl.createProgram();
  gl.attachShader(prog, vs); gl.attachShader(prog, fs); gl.linkProgram(prog);
  if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) { P.mode = '2d'; return 0; }
  gl.useProgram(prog);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  var at = gl.getAttribLocation(prog, 'p');
  gl.enableVertexAttribArray(at);
  gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
  P.gl = gl; P.mode = 'gl'; P.texW = 0; P.texH = 0;
  return 1;
});

// trovik_page_gl must have run before, since it chooses P.mode and creates the context used here.
// The buffer must hold width * height * 4 bytes.
EM_JS(void, trovik_page_present, (const void* pixels, int width, int height), {
  var P = Module.trovikPage;
  // A view of the heap itself: no copy (the heap's buffer changes when memory grows).
  var bytes = new Uint8Array(HEAPU8.buffer, pixels, width * height * 4);
  if (P.mode === 'gl') {
    var gl = P.gl;
    if (P.texW !== width || P.texH !== height) {
      // Passing null only allocates the texture. This happens when the frame size changes;
      // otherwise texSubImage2D refills the existing storage.
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      P.texW = width; P.texH = height;
    }
    gl.viewport(0, 0, width, height);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    // One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole clip square, and the
    // parts beyond it are clipped away.
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    return;
  }
  P.ctx.putImageData(new ImageData(new Uint8ClampedArray(bytes.buffer, pixels, width * height * 4), width, height), 0, 0);
});

EM_JS(int, trovik_page_online, (), { return navigator.onLine ? 1 : 0; });

// Returns the codes that WebPage::Platform translates: 1, 2, or 0 for everything else. An iPad may
// present itself as a Macintosh, so more than one touch point is what tells it from a desktop Mac.
EM_JS(int, trovik_page_platform, (), {
  var ua = navigator.userAgent || "";
  if (/Android/i.test(ua)) return 1;
  if (/iPhone|iPad|iPod/i.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1)) return 2;
  return 0;
});

// "@language" is a reserved name that falls back to the browser's language when the address has no
// such parameter. The result is cut to fit size bytes, terminator included, and an absent
// parameter gives an empty string.
EM_JS(void, trovik_page_query, (const char* name, char* out, int size), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null && UTF8ToString(name) === '@language') value = navigator.language || "";
  stringToUTF8(value === null ? "" : value, out, size);
});
// clang-format on

namespace trovik::web {

WebPage::WebPage(Vec2 canvasSize, PageListener& listener, PointerInput& input)
    : canvasSize_(canvasSize), listener_(listener), input_(input), view_(canvasSize, canvasSize) {
  g_page = this;
  trovik_page_listen();
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Moves and the release are followed outside the canvas too.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  // The backing sizes start at 0 and Layout makes them at least 1, so this first call always sizes
  // the canvas and replaces the provisional view.
  Layout();
}

WebPage::~WebPage() {
  // This removes every handler the program registered through Emscripten's HTML5 API, not just
  // those of this object.
  emscripten_html5_remove_all_event_listeners();
  if (g_page == this) g_page = nullptr;
}

void WebPage::Layout() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  // An element not laid out yet measures 0; the fallback also keeps the divisions below away from
  // zero.
  if (w < 1 || h < 1) w = canvasSize_.x, h = canvasSize_.y;
  const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio());
  // The canvas's share of the page in CSS pixels; its backing store is as fine
  // as the screen's pixels, but no finer than the reference canvas: the art
  // is made at that size, and every pixel more is drawing time.
  const double contentCss = std::min(w, h * canvasSize_.x / canvasSize_.y);
  // With a 1080x1920 canvas on a 400x800 page at ratio 3, contentCss is min(400, 450) = 400 and k
  // is min(3, 2.7) = 2.7, which gives a backing store of 1080x2160.
  const double k = std::min(dpr, canvasSize_.x / contentCss);
  const int bw = std::max(1, static_cast<int>(std::lround(w * k)));
  const int bh = std::max(1, static_cast<int>(std::lround(h * k)));
  cssWidth_ = w;
  cssHeight_ = h;
  // Setting a canvas's size clears it even when the size is the same, so it is touched only on a
  // change. The CSS size above is stored each time, because it can change while the rounded
  // backing size doesn't.
  if (bw != backingWidth_ || bh != backingHeight_) {
    backingWidth_ = bw;
    backingHeight_ = bh;
    emscripten_set_canvas_element_size(kCanvas, bw, bh);
    view_ = sdl::CanvasView(canvasSize_, {static_cast<float>(bw), static_cast<float>(bh)});
  }
}

PageInsets WebPage::insets() const {
  const Rect content = view_.contentRect();
  if (content.width <= 0 || cssWidth_ <= 0) return {};
  // CSS pixels to canvas units: the canvas's CSS width holds canvasSize_.x units.
  const double cssContent = content.width * cssWidth_ / backingWidth_;
  // If the content is 400 CSS pixels wide and canvasSize_.x is 1080, an inset of 20 CSS pixels
  // becomes 20 * 1080 / 400 = 54 units.
  const auto units = [&](int side) { return static_cast<float>(trovik_page_inset(side) * canvasSize_.x / cssContent); };
  return {units(0), units(1), units(2), units(3)};
}

void WebPage::Present(std::uint32_t* pixels, int width, int height) {
  // Called for each frame, but the context is set up on the first call; later calls just return
  // the mode chosen then.
  if (trovik_page_gl()) {
    trovik_page_present(pixels, width, height);
    return;
  }
  // 0xAARRGGBB words to the 2D canvas's R, G, B, A bytes.
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = pixels[i];
    // Alpha and green stay, red and blue trade places: 0xFF112233 becomes 0xFF332211, which lies
    // in little-endian memory as 11 22 33 FF.
    pixels[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
  trovik_page_present(pixels, width, height);
}

Vec2 WebPage::ToOutput(long cssX, long cssY) const {
  // The canvas fills the page from its upper-left corner.
  const double sx = cssWidth_ > 0 ? backingWidth_ / cssWidth_ : 1;
  const double sy = cssHeight_ > 0 ? backingHeight_ / cssHeight_ : 1;
  // The half aims at the middle of the CSS pixel: at a scale of 2.7, cssX 100 gives 100.5 * 2.7 =
  // 271.35.
  return {static_cast<float>((static_cast<double>(cssX) + 0.5) * sx),
          static_cast<float>((static_cast<double>(cssY) + 0.5) * sy)};
}

void WebPage::Press(Vec2 pixel) {
  const auto canvas = view_.ToCanvas(pixel);
  if (!canvas) return;
  last_ = *canvas;
  input_.Press(*canvas);
}

void WebPage::Move(Vec2 pixel) {
  // Clamped, unlike a press, so a drag that leaves the canvas goes on along its edge instead of
  // stopping.
  last_ = view_.ToCanvasClamped(pixel);
  input_.Move(last_);
}

void WebPage::Release(Vec2 pixel) {
  last_ = view_.ToCanvasClamped(pixel);
  input_.Release(last_);
}

void WebPage::Touch(int kind, int id, long cssX, long cssY) {
  const Vec2 p = ToOutput(cssX, cssY);
  switch (kind) {
    case kDown:
      // One finger plays; a second one, or a finger while the mouse is held, is ignored.
      if (finger_ >= 0 || mouseHeld_) return;
      // A touch outside the canvas area doesn't claim the pointer, so finger_ stays free for the
      // next one.
      if (!view_.ToCanvas(p)) return;
      finger_ = id;
      Press(p);
      return;
    case kMove:
      if (id == finger_) Move(p);
      return;
    default:
      if (id != finger_) return;
      // Cleared before Release, so a CancelPointer arriving from within the input finds nothing
      // held and doesn't release twice.
      finger_ = -1;
      Release(p);
      return;
  }
}

void WebPage::Mouse(int kind, int button, long cssX, long cssY) {
  const Vec2 p = ToOutput(cssX, cssY);
  switch (kind) {
    case kDown:
      // Only the primary button (0) presses, and only while no finger or earlier press holds the
      // pointer. The release below checks the button as well, so letting go of another one doesn't
      // end the drag.
      if (button != 0 || finger_ >= 0 || mouseHeld_ || !view_.ToCanvas(p)) return;
      mouseHeld_ = true;
      Press(p);
      return;
    case kMove:
      if (mouseHeld_) Move(p);
      return;
    default:
      if (button != 0 || !mouseHeld_) return;
      mouseHeld_ = false;
      Release(p);
      return;
  }
}

void WebPage::CancelPointer() {
  // Without a held pointer there is nothing to release; this also makes repeated calls harmless,
  // as when a page loses focus and is then hidden.
  if (finger_ < 0 && !mouseHeld_) return;
  finger_ = -1;
  mouseHeld_ = false;
  // No event position exists here, so the release happens at the last canvas position pressed or
  // moved to.
  input_.Release(last_);
}

std::string WebPage::QueryParameter(const std::string& name) {
  // Holds 255 bytes and the terminator; longer values arrive cut off.
  char buffer[256] = {};
  trovik_page_query(name.c_str(), buffer, sizeof buffer);
  return buffer;
}

std::string WebPage::Language() {
  const std::string asked = QueryParameter("lang");
  // An empty ?lang= counts as not given, and the browser's language is used.
  return asked.empty() ? QueryParameter("@language") : asked;
}

bool WebPage::Online() { return trovik_page_online() != 0; }

platform::RuntimePlatform WebPage::Platform() {
  switch (trovik_page_platform()) {
    case 1: return platform::RuntimePlatform::Android;
    case 2: return platform::RuntimePlatform::IPhonePlayer;
    default: return platform::RuntimePlatform::LinuxPlayer;
  }
}

}  // namespace trovik::web
