#include "backends/sdl/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"

namespace trovik::sdl {

Vec2 DefaultWindowSize(Vec2 canvas, Vec2 display) {
  if (canvas.x <= 0 || canvas.y <= 0 || display.x <= 0 || display.y <= 0) return {450, 800};
  float h = std::floor(display.y * 0.85f);
  float w = std::round(h * canvas.x / canvas.y);
  if (w > display.x * 0.95f) {
    w = std::floor(display.x * 0.95f);
    h = std::round(w * canvas.y / canvas.x);
  }
  return {w, h};
}

std::vector<SDL_Rect> UsableDisplayBounds() {
  std::vector<SDL_Rect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back(r);
  }
  return out;
}

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool SoftwareGlName(std::string_view name) {
  return Contains(name, "llvmpipe") || Contains(name, "softpipe") || Contains(name, "Software Rasterizer") ||
         Contains(name, "SWR") || Contains(name, "lavapipe");
}

}  // namespace

bool SoftwareGraphicsExpected() {
  // Mesa told to rasterise on the processor.
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && std::string_view(always) != "0" && std::string_view(always) != "false") return true;
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  if (gallium && SoftwareGlName(gallium)) return true;
#ifdef __linux__
  // No graphics card the process can reach: every GL on Linux then draws in
  // software (a render node is what a GPU driver offers to programs).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  return true;
#else
  return false;
#endif
}

bool RendersOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string_view name = info.name;
  if (name == "software") return true;
  if (!Contains(name, "opengl")) return false;
  // The GL renderer keeps its context current: ask it who draws.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text && SoftwareGlName(reinterpret_cast<const char*>(text));
}

std::unique_ptr<GameWindow> GameWindow::Open(const Settings& s, std::string& error) {
  Vec2 size = s.size;
  if (size.x <= 0 || size.y <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 900};
    size = DefaultWindowSize(s.canvasSize, {static_cast<float>(usable.w), static_cast<float>(usable.h)});
  }
  // Without a display server (the offscreen and dummy drivers) there is no
  // graphics card to present with: the frame goes straight to the window's
  // memory. SDL would otherwise start OpenGL just to find that out, which costs
  // a large part of the start-up time and tens of megabytes.
  // The same holds for a graphics driver that rasterises on the processor
  // (Mesa's llvmpipe or softpipe, as on a machine without a GPU): the frame is
  // already drawn on the processor, and presenting it through software GL
  // costs several times the CPU time and memory of SDL's software renderer.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string videoDriver = driver ? driver : "";
  const bool software = s.softwareRenderer || videoDriver == "offscreen" || videoDriver == "dummy" ||
                        SoftwareGraphicsExpected();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  auto w = std::unique_ptr<GameWindow>(new GameWindow());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = s.position ? s.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = s.position ? s.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  w->window_.reset(SDL_CreateWindow(s.title.c_str(), x, y,
                                    static_cast<int>(size.x), static_cast<int>(size.y), flags));
  if (!w->window_) {
    error = "cannot open the window: " + LastSdlError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_.get(), 180, 320);
  if (!software)
    w->renderer_.reset(
        SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (w->renderer_ && RendersOnProcessor(w->renderer_.get())) {
    // Found out only now (a software GL the machine's set-up did not show):
    // the window's memory is presented directly from here on.
    w->renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!w->renderer_) w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!w->renderer_) {
    error = "cannot draw into the window: " + LastSdlError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w->renderer_.get(), &info) == 0) {
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->rendererName_ = info.name ? info.name : "";
  }
  return w;
}

Vec2 GameWindow::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GameWindow::pixelsPerPoint() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  const Vec2 out = outputSize();
  if (w <= 0 || h <= 0) return {1, 1};
  return {out.x / static_cast<float>(w), out.y / static_cast<float>(h)};
}

void GameWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::optional<SDL_Rect> GameWindow::windowedGeometry() const {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return std::nullopt;
  SDL_Rect r{0, 0, 0, 0};
  SDL_GetWindowPosition(window_.get(), &r.x, &r.y);
  SDL_GetWindowSize(window_.get(), &r.w, &r.h);
  return r;
}

}  // namespace trovik::sdl

namespace trovik::sdl {

bool GameWindow::BeginFrame(PixelTarget& target) {
  const Vec2 out = outputSize();
  const int w = static_cast<int>(out.x), h = static_cast<int>(out.y);
  if (w <= 0 || h <= 0) return false;
  if (!frame_ || w != frameWidth_ || h != frameHeight_) {
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    frameWidth_ = w;
    frameHeight_ = h;
    if (frame_) SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (!frame_ || SDL_LockTexture(frame_.get(), nullptr, &pixels, &pitch) != 0) {
    if (!reported_) Log::Get().Error("Window: no frame to draw into: " + LastSdlError());
    reported_ = true;
    return false;
  }
  locked_ = true;
  target = {static_cast<std::uint32_t*>(pixels), w, h, pitch / 4};
  return true;
}

void GameWindow::Present() {
  if (locked_) {
    SDL_UnlockTexture(frame_.get());
    locked_ = false;
    SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_.get());
}

}  // namespace trovik::sdl
