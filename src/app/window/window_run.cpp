/*
 * Runs the game in a real window, from starting SDL to saving the settings on quit. RunWindow
 * starts SDL, opens the window where PlaceWindow decides, and hands it to a WindowRun, which
 * builds the engine and loops: events first, then one engine step, drawing, presenting and
 * waiting. Event handlers mostly act at once, but quitting, minimising and screenshots set flags
 * that the loop reads. While minimised the loop handles events without stepping or drawing.
 * Shutdown has a fixed order, since the last settings are written through the engine's store.
 */
#include "app/window/window_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/game_setup.h"
#include "app/runner/debug_panel.h"
#include "app/window/desktop_services.h"
#include "app/window/frame_pacer.h"
#include "app/window/window_placement.h"
#include "app/window/window_setup.h"
#include "backends/sdl/back_key.h"
#include "backends/sdl/confirm_key.h"
#include "backends/sdl/desktop_audio.h"
#include "backends/sdl/desktop_device.h"
#include "backends/sdl/game_window.h"
#include "backends/sdl/pointer_bridge.h"
#include "backends/sdl/pointer_cursor.h"
#include "backends/sdl/screenshot.h"
#include "backends/sdl/sdl_runtime.h"
#include "engine/app_events.h"

namespace trovik::window {

namespace {

namespace fs = std::filesystem;

// Where the window opens: the command line's size, else the one remembered in
// the data directory's settings when it still fits the screens present.
void PlaceWindow(const WindowOptions& options, sdl::GameWindow::Settings& ws) {
  // Only read here; the engine's store, made later from the same file, writes it.
  const SettingsStore settings(options.saveDir / "settings.json");
  // The displays are known only once SDL's video part runs, so RunWindow calls this after starting
  // SDL and before opening the window.
  std::vector<ScreenRect> screens;
  for (const SDL_Rect& r : sdl::UsableDisplayBounds()) screens.push_back({r.x, r.y, r.w, r.h});
  const bool sizeAsked = options.windowWidth > 0 && options.windowHeight > 0;
  const OpeningPlacement p =
      ChooseOpeningPlacement(sizeAsked, options.fullscreen, ReadWindowPlacement(settings), screens);
  // The asked size goes in first, possibly as zeros for the default; a remembered size replaces
  // it. ChooseOpeningPlacement returns no remembered size when one was asked for.
  ws.size = {options.windowWidth, options.windowHeight};
  if (p.size) ws.size = {static_cast<float>(p.size->width), static_cast<float>(p.size->height)};
  if (p.position) ws.position = SDL_Point{p.position->x, p.position->y};
  ws.fullscreen = p.fullscreen;
}

// This process's resident memory in megabytes (Linux: VmRSS of
// /proc/self/status), 0 when unknown.
double ResidentMegabytes() {
  // For "VmRSS: 51200 kB" atof skips the blanks after the label, stops at the unit, and the
  // division gives 50.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // in kB
  return 0;
}

// Refers to the options and the window without owning them, so both must outlive it. The order of
// the members matters, as they are destroyed in reverse: the font catalog comes before the
// renderer built on it, and the outside services come before the engine.
class WindowRun {
 public:
  // `started`: when the program began opening the window, for the start-up time.
  WindowRun(const WindowOptions& options, sdl::GameWindow& window, std::chrono::steady_clock::time_point started)
      : options_(options), window_(window), started_(started), outside_(options.sdk, options.developmentBuild) {}

  int Run();

 private:
  void MakeEngine();
  void HandleEvent(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void SetMinimised(bool minimised);
  void SaveScreenshot(const sdl::PixelTarget& frame, const sdl::CanvasView& view);
  void UpdateCursor(const sdl::CanvasView& view);
  void RememberPlacement();
  // Worked out anew from the current output size, so that a resize takes effect without any stored
  // view to refresh.
  sdl::CanvasView View() const { return sdl::CanvasView(kCanvasSize, window_.outputSize()); }

  const WindowOptions& options_;
  sdl::GameWindow& window_;
  std::chrono::steady_clock::time_point started_;
  std::unique_ptr<sdl::FontCatalog> fonts_;
  std::unique_ptr<sdl::FrameRenderer> renderer_;
  std::shared_ptr<sdl::DesktopAudio> audio_;
  std::shared_ptr<sdl::DesktopDevice> device_;
  DesktopServices outside_;  // outlives the engine, whose game may call it to the end
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<runner::DebugPanel> debugPanel_;  // development builds: F9
  sdl::PointerBridge pointer_;
  sdl::CursorFeedback cursor_;
  FramePacer pacer_;
  bool quit_ = false;
  bool minimised_ = false;
  // Set by the key and served after the next drawing, when there is a finished frame to copy.
  bool screenshotRequested_ = false;
};

// The order is binding. The device needs its screen size before the engine starts, the outside
// services must be filled in before the services are moved into the engine, and the test SDKs can
// attach only once the engine exists.
void WindowRun::MakeEngine() {
  sdl::DesktopDevice::Settings ds;
  ds.language = LanguageOf(options_);
  // Without a forced value the setting is left alone, so the device can find out for itself.
  if (options_.online)
    ds.reachability = *options_.online ? platform::NetworkReachability::ReachableViaLocalArea
                                       : platform::NetworkReachability::NotReachable;
  ds.developmentBuild = options_.developmentBuild;
  ds.dataDir = options_.saveDir;
  ds.insets = options_.safeArea;
  device_ = std::make_shared<sdl::DesktopDevice>(ds, kCanvasSize);
  device_->setScreenSize({View().contentRect().width, View().contentRect().height});
  audio_ = sdl::OpenDesktopAudio();

  EngineConfig config;
  config.contentRoots = ContentRootsOf(options_);
  config.canvasSize = kCanvasSize;
  // Each play differs, as on a phone, unless a seed is asked for.
  config.randomSeed = options_.seed ? *options_.seed : static_cast<std::uint32_t>(std::time(nullptr));
  // Shared with the engine: the loop still needs its own handles to pause the sound and to update
  // the screen size.
  EngineServices services{device_, audio_};
  outside_.Provide(services.outside);
  engine_ = app::CreateGameEngine(config, std::move(services));
  outside_.Attach(*engine_);
  if (options_.developmentBuild)
    debugPanel_ = std::make_unique<runner::DebugPanel>(
        *engine_, [this] { return outside_.sdk().sdks().debugState().Lines(); });
}

// One action can bring several window events, such as minimised and then hidden. The early return
// makes them a single pause, so the game gets its pause and resume calls in pairs.
void WindowRun::SetMinimised(bool minimised) {
  if (minimised == minimised_) return;
  minimised_ = minimised;
  // A phone app in the background stops its game and its sound.
  if (minimised) {
    // A press held at this moment may not get its release here, so it is cancelled instead of
    // staying down.
    pointer_.Cancel(engine_->input());
    audio_->Pause();
  } else {
    audio_->Resume();
    // Without this, the first step after ten minutes away would be the capped 1/3 s; now it is
    // 1/60 s.
    pacer_.Restart();
  }
  AppEvents::Get().OnApplicationPause(minimised);
}

// Losing the focus cancels the press and tells the game, but the loop goes on stepping; only
// minimising or hiding stops it.
void WindowRun::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: AppEvents::Get().OnApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      pointer_.Cancel(engine_->input());
      AppEvents::Get().OnApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: SetMinimised(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
    default: break;
  }
}

void WindowRun::HandleKey(const SDL_KeyboardEvent& e) {
  // Holding a key down sends repeats, which would flip full screen or the panel back and forth.
  if (e.repeat) return;
  switch (e.keysym.sym) {
    case SDLK_F11: window_.ToggleFullscreen(); break;
    case SDLK_F12: screenshotRequested_ = true; break;
    case SDLK_F9:
      if (debugPanel_) debugPanel_->Toggle();
      break;
    case SDLK_ESCAPE:
      // Back closes what is in front: the debug panel, else a test ad's close
      // button once it shows; the consent dialog must be answered.
      if (debugPanel_ && debugPanel_->open()) {
        debugPanel_->Close();
      } else if (outside_.sdk().sdks().consentDialogShown()) {
      } else if (outside_.sdk().sdks().fullScreenAdShowing()) {
        // Only the ads' own close buttons are named, so Escape does not reach the game's back
        // buttons while an ad covers them.
        sdl::TapBackButton(*engine_, {"TestInterstitialClose", "TestRewardedClose"});
      } else {
        sdl::TapBackButton(*engine_, options_.backButtons);
      }
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // Nothing under the panel, the dialog or an ad is confirmed by a key.
      if ((debugPanel_ && debugPanel_->open()) || outside_.sdk().sdks().consentDialogShown() ||
          outside_.sdk().sdks().fullScreenAdShowing())
        break;
      sdl::TapConfirmButton(*engine_, options_.confirmButtons);
      break;
    default: break;
  }
}

void WindowRun::HandleEvent(const SDL_Event& e) {
  // The pointer bridge sees events first, and those it takes go no further. It gets the view and
  // pixel density of this moment, since both can change between events.
  if (pointer_.Handle(e, View(), window_.pixelsPerPoint(), engine_->input())) return;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_KEYDOWN: HandleKey(e.key); break;
    default: break;
  }
}

void WindowRun::UpdateCursor(const sdl::CanvasView& view) {
  // Only the mouse over this window has a cursor to change.
  if (SDL_GetMouseFocus() != window_.window()) return;
  int x = 0, y = 0;
  // SDL reports the mouse in window points while the view works in output pixels: at 2 pixels per
  // point, x 100 becomes 200. A place that maps to no canvas point gets the plain arrow.
  SDL_GetMouseState(&x, &y);
  const Vec2 ppp = window_.pixelsPerPoint();
  const auto canvas = view.ToCanvas({static_cast<float>(x) * ppp.x, static_cast<float>(y) * ppp.y});
  cursor_.Show(canvas ? sdl::CursorFor(*engine_, *canvas) : sdl::CursorShape::Arrow);
}

// Writes into the engine's settings store, so it must run while the engine exists and before the
// final Save.
void WindowRun::RememberPlacement() {
  WindowPlacement placement;
  placement.fullscreen = window_.fullscreen();
  if (const auto r = window_.windowedGeometry()) placement.windowed = ScreenRect{r->x, r->y, r->w, r->h};
  WriteWindowPlacement(engine_->settings(), placement);
}

void WindowRun::SaveScreenshot(const sdl::PixelTarget& frame, const sdl::CanvasView& view) {
  // Cleared before saving, so that a failure is logged once and not tried again with each frame.
  screenshotRequested_ = false;
  const fs::path file = options_.saveDir / "Screenshots" / sdl::ScreenshotFileName();
  std::string error;
  if (sdl::SaveScreenshot(frame, sdl::ContentPixels(view), file, error))
    Log::Get().Info(fmt::format("Screenshot: {}", file.string()));
  else
    Log::Get().Error(fmt::format("Screenshot: {}", error));
}

// Fonts and renderer come first, then the engine, then the game. Both ways out of the loop, a quit
// and the exit after the first frame, pass through the same shutdown below it.
int WindowRun::Run() {
  fonts_ = MakeFontCatalog(options_);
  renderer_ = std::make_unique<sdl::FrameRenderer>(*fonts_);
  renderer_->setSafeAreaInsets(options_.safeArea);
  MakeEngine();
  app::StartGame(*engine_);

  bool firstFrame = true;
  while (!quit_) {
    SDL_Event e;
    // While minimised, the wait of up to 250 ms keeps the loop from spinning. An event that ends
    // the wait is handled here, because SDL has already taken it off the queue; the polling then
    // empties the rest.
    if (minimised_ && SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Tested again after the events, so that no further frame is played once a quit has arrived.
    if (quit_) break;
    // May only come after the events: the one that restores the window is what clears this flag.
    if (minimised_) continue;

    engine_->Step(pacer_.NextStep());
    audio_->Update();
    const sdl::CanvasView view = View();
    // Set after the step, so game code sees a changed window size from the next step on.
    device_->setScreenSize({view.contentRect().width, view.contentRect().height});
    UpdateCursor(view);
    sdl::PixelTarget frame;
    // When no frame can be begun, drawing is skipped but the game has still advanced; a requested
    // screenshot waits for the next frame that is drawn.
    if (window_.BeginFrame(frame)) {
      renderer_->Render(*engine_, view, device_->systemLanguage(), frame);
      if (screenshotRequested_) SaveScreenshot(frame, view);
    }
    window_.Present();

    if (firstFrame) {
      firstFrame = false;
      // Taken after Present and counted from the top of RunWindow, so the time covers starting
      // SDL, opening the window and building the engine.
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
      Log::Get().Info(fmt::format("Window: first frame shown {:.0f} ms after start ({} renderer{}), {:.0f} MB resident",
                                  ms, window_.rendererName(), window_.vsync() ? ", vsync" : "",
                                  ResidentMegabytes()));
      if (options_.exitAfterFirstFrame) break;
    }
    // Read anew for each frame, so the game can change its target rate while running.
    pacer_.Wait(engine_->device().targetFrameRate());
  }
  // The game hears of the quit before the save, so that settings it changes in response are still
  // written, together with the placement.
  AppEvents::Get().OnApplicationQuit();
  RememberPlacement();
  // The settings store is written on quit, as a phone app's preferences are.
  engine_->settings().Save();
  // The panel was built on the engine and goes first. The engine follows while the audio, the
  // device and the outside services are still alive.
  debugPanel_.reset();
  engine_.reset();
  return 0;
}

}  // namespace

// Returns 1 when SDL or the window cannot start, otherwise the status of the run. The hints are
// set before SDL starts.
int RunWindow(const WindowOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  // Touches are handled as fingers; the mouse must not pretend to be one.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keeps SDL from asking an X11 window manager to switch off desktop compositing for this window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  sdl::SdlRuntime sdlRuntime(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!sdlRuntime.ok()) {
    std::cerr << "trovik: the window system cannot start: " << sdlRuntime.error() << "\n" << NoDisplayMessage();
    return 1;
  }
  sdl::GameWindow::Settings ws;
  ws.canvasSize = kCanvasSize;
  PlaceWindow(options, ws);
  ws.softwareRenderer = options.softwareRenderer;
  std::string error;
  auto window = sdl::GameWindow::Open(ws, error);
  if (!window) {
    std::cerr << "trovik: " << error << "\n" << NoDisplayMessage();
    return 1;
  }
  std::error_code ec;
  // Made before the run, which saves settings and screenshots there. A failure is logged and the
  // game still starts.
  std::filesystem::create_directories(options.saveDir, ec);
  if (ec)
    Log::Get().Error(fmt::format("Data directory \"{}\" cannot be made: {}", options.saveDir.string(), ec.message()));
  WindowRun run(options, *window, started);
  const int status = run.Run();
  sdlRuntime.EndsWithProcess();  // the caller returns from main
  return status;
}

}  // namespace trovik::window
