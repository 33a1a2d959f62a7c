/*
 * Runs the game on a browser canvas, from loading saved data to drawing each animation frame.
 * Start loads storage, and its callback builds the engine, starts the game and registers Frame as
 * the browser's main loop. Each Frame passes the page's layout to the device, steps the engine and
 * sound, renders into a pixel buffer and presents it. Page events arrive between frames and change
 * the same engine, device and audio objects; since they can come before the engine exists, the
 * handlers that use those objects check first. Timings and scene names go to Module.trovikStats
 * for scripts on the page.
 */
#include "app/web/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/window/desktop_store_review.h"
#include "backends/sdl/back_key.h"
#include "backends/web/stb_text_fonts.h"
#include "backends/web/web_open_link.h"
#include "engine/app_events.h"
#include "engine/locale.h"
#include "engine/log.h"
#include "shell/outside_links.h"

// clang-format off
// Per frame: the whole work, and its parts (the engine's step, drawing, putting on the canvas).
EM_JS(void, trovik_stats_frame, (double workMs, double stepMs, double drawMs, double presentMs, int first), {
  var S = Module.trovikStats = Module.trovikStats || { frames: 0, work: [], parts: [] };
  S.frames++;
  if (first) S.firstFrameAt = performance.now();
  S.work.push(workMs);
  S.parts.push([stepMs, drawMs, presentMs]);
  if (S.work.length > 600) { S.work.shift(); S.parts.shift(); }
});

// UTF8ToString copies the name into a JavaScript string, so the C++ pointer need not outlive the
// call. scene holds the latest name and scenes the whole sequence in load order.
EM_JS(void, trovik_stats_scene, (const char* name), {
  var S = Module.trovikStats = Module.trovikStats || { frames: 0, work: [], parts: [] };
  S.scene = UTF8ToString(name);
  (S.scenes = S.scenes || []).push(S.scene);
});
// clang-format on

namespace trovik::web {

namespace {

// The device, the engine and the page all get this one size, so that layout, input and drawing
// share the same coordinates.
constexpr Vec2 kCanvasSize{720, 1280};
// The settings key of the store page the review hand-off opens.
constexpr const char* kStorePageKey = "reviewStorePage";

// Maps each script to its font file, leaving out scripts whose file is absent. With dir "/fonts",
// Korean maps to "/fonts/ko.otf" if that exists.
std::map<sdl::FontScript, std::filesystem::path> FontFiles(const std::filesystem::path& dir) {
  using S = sdl::FontScript;
  std::map<S, std::filesystem::path> files;
  const std::pair<S, const char*> faces[] = {{S::Japanese, "ja"},
                                              {S::Korean, "ko"},
                                              {S::ChineseSimplified, "zh-Hans"},
                                              {S::ChineseTraditional, "zh-Hant"},
                                              {S::Latin, "latin"}};
  for (const auto& [script, name] : faces) {
    const auto file = dir / (std::string(name) + ".otf");
    std::error_code ec;
    // The error_code overload makes a failed lookup count as absent instead of throwing.
    if (std::filesystem::exists(file, ec)) files[script] = file;
  }
  return files;
}

// The browser loop takes a plain function and a void pointer, so this turns the pointer back into
// the game. The game must stay alive while the loop runs.
void RunFrame(void* game) { static_cast<WebGame*>(game)->Frame(); }

}  // namespace

WebGame::WebGame(WebGameOptions options)
    : options_(std::move(options)), storage_(options_.dataDir), calls_(std::make_shared<headless::SdkCallLog>()) {
  calls_->setListener([](const headless::SdkCall& call) {
    debug::Log("SDK " + call.interface + "." + call.operation + " " + call.args.dump());
  });
  // Clears what an earlier game in this process left in the SDK classes before the new launch is
  // made.
  runner::SdkLaunch::ResetSdkState();
  sdk_ = std::make_unique<runner::SdkLaunch>(runner::SdkLaunchOptions{}, options_.developmentBuild, calls_);
}

// The page goes first because it was built with the engine's input and this listener. The
// process-wide SDK state is cleared only once the engine that could use it is gone.
WebGame::~WebGame() {
  page_.reset();
  engine_.reset();
  runner::SdkLaunch::ResetSdkState();
}

// The callback captures this, so the game must outlive the load. A failed load is logged and does
// not stop the start.
void WebGame::Start() {
  storage_.Load([this](bool ok) {
    if (!ok) Log::Get().Error("Storage: the saved data could not be read; the game starts without it");
    MakeEngine();
    app::StartGame(*engine_);
    // A rate of 0 ties the loop to the browser's animation frames, and false lets this call return
    // instead of simulating an endless loop.
    emscripten_set_main_loop_arg(RunFrame, this, 0, false);
  });
}

// The order matters: the SDK providers must join the services before these are moved into the
// engine, Attach needs the finished engine, and the page needs the engine's input.
void WebGame::MakeEngine() {
  WebDevice::Settings ds;
  ds.language = options_.language.empty() ? platform::SystemLanguage::English
                                          : SystemLanguageFromLocale(options_.language);
  ds.platform = WebPage::Platform();
  ds.developmentBuild = options_.developmentBuild;
  ds.dataDir = options_.dataDir;
  device_ = std::make_shared<WebDevice>(ds, kCanvasSize);
  device_->setOnline(WebPage::Online());
  audio_ = std::make_shared<WebAudio>();

  EngineConfig config;
  config.contentRoots = {options_.contentRoot};
  config.canvasSize = kCanvasSize;
  config.randomSeed = options_.seed;
  EngineServices services{device_, audio_};
  services.outside.Provide<platform::OpenLink>(std::make_shared<WebOpenLink>());
  // The engine does not exist yet at this point, so the callback looks up the current one when a
  // review is asked for and returns false if there is none.
  services.outside.Provide<platform::StoreReview>(std::make_shared<window::DesktopStoreReview>([] {
    Engine* engine = Engine::Current();
    return engine && TrovikEditor::OpenOutsideLink(*engine, kStorePageKey);
  }));
  sdk_->Provide(services.outside);
  engine_ = app::CreateGameEngine(config, std::move(services));
  sdk_->Attach(*engine_);
  // Added before StartGame runs, so the first scene is logged and counted too.
  engine_->AddSceneLoadedListener(life_, [](const Scene& s) {
    debug::Log("SCENE " + s.name);
    trovik_stats_scene(s.name.c_str());
  });

  page_ = std::make_unique<WebPage>(kCanvasSize, *this, engine_->input());
  renderer_ = std::make_unique<sdl::FrameRenderer>(std::make_unique<StbTextFonts>(FontFiles(options_.fontDir)));
}

void WebGame::Frame() {
  if (quit_) return;
  const double now = emscripten_get_now();
  // Real time between animation frames, with a long gap (a hidden page, a
  // debugger) taken as one ordinary frame.
  double dt = lastFrameMs_ > 0 ? (now - lastFrameMs_) / 1000.0 : 1.0 / 60;
  // Example: 16 ms since the last frame gives dt 0.016, while 250 ms is above the 0.1 s limit and
  // becomes 1/60. A clock that did not advance is treated the same way.
  if (options_.fixedStep || dt <= 0 || dt > 0.1) dt = 1.0 / 60;
  lastFrameMs_ = now;

  // Layout comes first because the view and insets read below depend on it, and the device must
  // have them before the step so the game sees a resize in the same frame.
  page_->Layout();
  const sdl::CanvasView& view = page_->view();
  const Rect content = view.contentRect();
  device_->setScreenSize({content.width, content.height});
  const PageInsets insets = page_->insets();
  device_->setInsets(insets.left, insets.right, insets.top, insets.bottom);

  engine_->Step(dt);
  audio_->Update();
  const double stepped = emscripten_get_now();

  const int w = static_cast<int>(view.outputSize().x), h = static_cast<int>(view.outputSize().y);
  // One 32-bit value per pixel: a 720 by 1280 output needs 921,600. At an unchanged size the
  // resize does nothing.
  frame_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  sdl::PixelTarget target{frame_.data(), w, h, w};
  renderer_->Render(*engine_, view, device_->systemLanguage(), target);
  const double drawn = emscripten_get_now();
  page_->Present(frame_.data(), w, h);
  const double end = emscripten_get_now();
  // The step part also covers layout and sound. With times 100, 106, 110 and 112 ms, the work is
  // 12 and its parts are 6, 4 and 2.
  trovik_stats_frame(end - now, stepped - now, drawn - stepped, end - drawn, frames_ == 0 ? 1 : 0);
  ++frames_;
}

// Browsers hold back sound until the user interacts with the page, so the unlock has to happen
// inside a gesture.
void WebGame::OnGesture() {
  WebAudio::Unlock();
  WebStorage::AskToPersist();
}

// A repeated report of the same state is ignored, so pause and resume notifications alternate.
void WebGame::OnVisibility(bool hidden) {
  if (!engine_ || hidden == hidden_) return;
  hidden_ = hidden;
  // A phone app in the background stops its game and its sound.
  if (hidden)
    audio_->Pause();
  else
    audio_->Resume();
  // Sent before the save below, so settings the game changes in its pause handler are written too.
  AppEvents::Get().OnApplicationPause(hidden);
  if (hidden) {
    // The page may never come back: what the game keeps is written now.
    engine_->settings().Save();
    WebStorage::Flush();
  } else {
    // Zero makes the next frame count as the first, with a step of 1/60 s instead of the time
    // spent hidden.
    lastFrameMs_ = 0;
  }
}

void WebGame::OnFocus(bool focused) {
  if (engine_) AppEvents::Get().OnApplicationFocus(focused);
}

// A change that comes before the device exists can be dropped, because MakeEngine reads the page's
// online state itself.
void WebGame::OnOnline(bool online) {
  if (device_) device_->setOnline(online);
}

void WebGame::OnBack() {
  if (!engine_) return;
  // What is in front closes first; the consent dialog must be answered.
  if (sdk_->sdks().consentDialogShown()) return;
  // While a full-screen ad is up only its own close buttons are offered, so Back cannot press a
  // button of the game behind it.
  if (sdk_->sdks().fullScreenAdShowing())
    sdl::TapBackButton(*engine_, {"TestInterstitialClose", "TestRewardedClose"});
  else
    sdl::TapBackButton(*engine_, {"BackButton", "CloseButton"});
}

void WebGame::OnPageHide() {
  if (!engine_ || quit_) return;
  // Set first: Frame then does nothing more, and a second page-hide event does not send quit or
  // save again.
  quit_ = true;
  AppEvents::Get().OnApplicationQuit();
  // The settings store is written on quit, as a phone app's preferences are.
  engine_->settings().Save();
  WebStorage::Flush();
}

// Before the engine exists only started, flushes and save are present, so a caller should check
// started first.
std::string WebGame::StateJson() const {
  nlohmann::json state;
  state["started"] = engine_ != nullptr;
  state["flushes"] = WebStorage::flushes();
  if (engine_) {
    state["scene"] = engine_->activeScene().name;
    state["frame"] = engine_->frameCount();
    state["time"] = engine_->time();
    state["online"] = device_->internetReachability() != platform::NetworkReachability::NotReachable;
    state["language"] = platform::ToString(device_->systemLanguage());
    const auto pause = audio_->pauseState();
    state["audio"] = {{"appPaused", pause.application}, {"bgmPaused", pause.bgmHeld()}, {"sePaused", pause.seHeld()}};
    const Vec2 out = page_->view().outputSize();
    state["output"] = {out.x, out.y};
  }
  std::ifstream save(options_.dataDir / "SaveData", std::ios::binary);
  // Parsing runs without exceptions. A missing file gives null, and broken JSON gives a discarded
  // value that the next line turns into "unreadable".
  state["save"] = save ? nlohmann::json::parse(save, nullptr, false) : nlohmann::json();
  if (state["save"].is_discarded()) state["save"] = "unreadable";
  return state.dump();
}

// x and y are written only when the result is true.
bool WebGame::NodeOnPage(const std::string& nameOrPath, double& x, double& y) const {
  if (!engine_ || !page_) return false;
  Node* node = engine_->FindVisible(nameOrPath);
  if (!node) return false;
  const Vec2 pixel = page_->view().ToOutput(node->canvasPosition());
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const Vec2 out = page_->view().outputSize();
  // Scales output pixels to CSS pixels: with an output 1440 wide shown at 720 CSS pixels, pixel
  // 300 becomes 150.
  x = pixel.x * cssW / out.x;
  y = pixel.y * cssH / out.y;
  return true;
}

}  // namespace trovik::web
