// Cost of a frame of the game window with the software compositor at the
// reference 720 x 1280.
//
// The measured frame is the sample game's first stage (stage 0 of the bundled
// content) in the Game scene, reached by the headless runner's own script
// ("wait 4", "stage 0"), in Japanese, so the CJK face is open. The frame is
// split the way the window's loop splits it: the engine step (game logic,
// routines, tweens), the tree walk that makes the display list, and the
// drawing. Targets: the whole frame under 2 ms; everything but the drawing
// under 5% of it (the counter "engine_share" of BM_GameStageFrame).
//
// A heavier synthetic scene (60 sprites, rotations, mirrors, a circular mask,
// ten labels) shows the headroom, and BM_GameStageResidentMemory reports the
// process's resident memory with the stage drawn and the CJK font loaded.
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/runner/runner_session.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "backends/sdl/frame_buffer.h"
#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/sdl_runtime.h"
#include "engine/engine.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kLanguage = platform::SystemLanguage::Japanese;

// Output of the runner that nobody reads.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// The Game scene on stage 0, as a player sees it one second after it opened.
class GameStage {
 public:
  GameStage() : sdl_(0), out_(&null_) {
    runner::RunnerOptions options;
    options.language = "ja";
    session_ = std::make_unique<runner::RunnerSession>(options, out_);
    runner::CommandTable commands;
    runner::AddCoreCommands(commands);
    runner::AddPlayCommands(commands);
    runner::AddShellCommands(commands);
    std::string error;
    session_->Start();
    const auto lines = runner::ParseScript("wait 4\nstage 0\nwait 1\n", commands, error);
    if (!lines) return;
    for (const auto& line : *lines) {
      std::string why;
      if (!commands.Find(line.command)->run(*session_, line, why)) return;
    }
    ready_ = true;
  }

  bool ready() const { return ready_; }
  Engine& engine() { return session_->engine(); }
  sdl::FrameRenderer& frame() { return frame_; }
  sdl::PixelTarget target() { return buffer_.target(); }
  const sdl::CanvasView& view() const { return view_; }
  void Step() { session_->StepFrames(1); }

 private:
  sdl::SdlRuntime sdl_;
  NullBuffer null_;
  std::ostream out_;
  std::unique_ptr<runner::RunnerSession> session_;
  bool ready_ = false;
  sdl::FontCatalog fonts_;
  sdl::FrameRenderer frame_{fonts_};
  sdl::FrameBuffer buffer_{720, 1280};
  sdl::CanvasView view_{{720, 1280}, {720, 1280}};
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The whole frame: engine step, tree walk, drawing. "engine_share" is the part
// of the frame spent outside the drawing.
void BM_GameStageFrame(benchmark::State& state) {
  GameStage stage;
  if (!stage.ready()) {
    state.SkipWithError("the sample stage cannot be opened");
    return;
  }
  stage.frame().Render(stage.engine(), stage.view(), kLanguage, stage.target());  // pictures and texts made once
  double engineSeconds = 0, totalSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    stage.Step();
    stage.frame().Build(stage.engine(), stage.view(), kLanguage);
    const auto t1 = Clock::now();
    stage.frame().Paint(stage.view(), stage.target());
    stage.frame().EndFrame();
    const auto t2 = Clock::now();
    engineSeconds += Seconds(t1 - t0);
    totalSeconds += Seconds(t2 - t0);
  }
  state.counters["engine_share"] = totalSeconds > 0 ? engineSeconds / totalSeconds : 0;
  state.counters["draw_commands"] = static_cast<double>(stage.frame().displayList().commands.size());
}
BENCHMARK(BM_GameStageFrame)->Unit(benchmark::kMicrosecond);

// The engine step alone: the game's logic, routines and tweens.
void BM_GameStageEngineStep(benchmark::State& state) {
  GameStage stage;
  if (!stage.ready()) {
    state.SkipWithError("the sample stage cannot be opened");
    return;
  }
  for (auto _ : state) stage.Step();
}
BENCHMARK(BM_GameStageEngineStep)->Unit(benchmark::kMicrosecond);

// The tree walk alone: the display list of the frame.
void BM_GameStageDisplayList(benchmark::State& state) {
  GameStage stage;
  if (!stage.ready()) {
    state.SkipWithError("the sample stage cannot be opened");
    return;
  }
  stage.frame().Render(stage.engine(), stage.view(), kLanguage, stage.target());
  for (auto _ : state) {
    stage.frame().Build(stage.engine(), stage.view(), kLanguage);
    benchmark::DoNotOptimize(stage.frame().displayList().commands.data());
  }
}
BENCHMARK(BM_GameStageDisplayList)->Unit(benchmark::kMicrosecond);

// The drawing alone, from a display list made once.
void BM_GameStagePaint(benchmark::State& state) {
  GameStage stage;
  if (!stage.ready()) {
    state.SkipWithError("the sample stage cannot be opened");
    return;
  }
  stage.frame().Render(stage.engine(), stage.view(), kLanguage, stage.target());
  stage.frame().Build(stage.engine(), stage.view(), kLanguage);
  for (auto _ : state) stage.frame().Paint(stage.view(), stage.target());
}
BENCHMARK(BM_GameStagePaint)->Unit(benchmark::kMicrosecond);

// The stage's first frame: every picture decoded and every text rendered.
void BM_GameStageFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto stage = std::make_unique<GameStage>();
    state.ResumeTiming();
    stage->frame().Render(stage->engine(), stage->view(), kLanguage, stage->target());
    state.PauseTiming();
    stage.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStageFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

// Resident memory of this process with the stage drawn (pictures decoded, the
// CJK face open, the texts rendered): counter "rss_mb".
void BM_GameStageResidentMemory(benchmark::State& state) {
  GameStage stage;
  if (!stage.ready()) {
    state.SkipWithError("the sample stage cannot be opened");
    return;
  }
  for (auto _ : state) {
    stage.Step();
    stage.frame().Render(stage.engine(), stage.view(), kLanguage, stage.target());
  }
  state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_GameStageResidentMemory)->Unit(benchmark::kMicrosecond)->Iterations(60);

// --- a heavier synthetic scene --------------------------------------------------

const char* const kSprites[] = {"Stages/Room/key.png",       "Stages/Room/pot.png",      "Stages/Room/lamp_on.png",
                                "Stages/Room/lamp_off.png",  "Stages/Common/hero.png",   "Stages/Room/door_closed.png",
                                "Stages/Room/select.png",    "Stages/Common/hero_happy.png"};

const char* const kCaptions[] = {"脱出ゲーム", "扉を開けよう", "鍵を見つけた！", "ランプが消えた", "ここから出たい",
                                 "アイテムを使う", "ヒント", "ステージ１", "おめでとう", "もう一度"};

class StressScene {
 public:
  StressScene() : sdl_(0) {
    headless::HeadlessDevice::Settings ds;
    ds.language = kLanguage;
    ds.dataDir = fs::temp_directory_path();
    device_ = std::make_shared<headless::HeadlessDevice>(ds);
    EngineConfig config;
    config.contentRoots = {TROVIK_CONTENT_DIR, fs::path(TROVIK_TEST_FIXTURES) / "window"};
    engine_ = std::make_unique<Engine>(config, EngineServices{device_, std::make_shared<headless::RecordingAudio>()});
    Build();
  }

  Engine& engine() { return *engine_; }
  sdl::FrameRenderer& frame() { return frame_; }
  sdl::PixelTarget target() { return buffer_.target(); }
  const sdl::CanvasView& view() const { return view_; }

 private:
  void Build() {
    Node& root = engine_->CreateRoot("Canvas");
    auto& res = engine_->resources();
    Node& stage = root.AddChild("Stage");
    stage.setSize({1440, 1280});
    stage.setLocalPosition(Vec2{360, 0});
    stage.EnsureImage().sprite = res.LoadSprite("Stages/Room/background.png");
    for (int i = 0; i < 60; ++i) {
      Node& n = root.AddChild("Sprite" + std::to_string(i));
      SpriteHandle s = res.LoadSprite(kSprites[i % 8]);
      n.setSize({static_cast<float>(s->width), static_cast<float>(s->height)});
      n.setLocalPosition(Vec2{static_cast<float>((i % 6) * 120 - 300), static_cast<float>((i / 6) * 110 - 500)});
      n.EnsureImage().sprite = s;
      if (i % 10 == 3) n.setRotation(20.0f + static_cast<float>(i));
      if (i % 10 == 7) n.setLocalScale({-1, 1, 1});
      if (i % 5 == 1) n.image()->color = {1, 0.9f, 0.8f, 0.85f};
    }
    Node& mask = root.AddChild("Porthole");
    mask.setSize({300, 300});
    mask.setLocalPosition(Vec2{0, 200});
    mask.setMask(true);
    mask.EnsureImage().sprite = res.LoadSprite("Pictures/disc.png");
    for (int i = 0; i < 3; ++i) {
      Node& c = mask.AddChild("Inside" + std::to_string(i));
      c.setSize({200, 200});
      c.setLocalPosition(Vec2{static_cast<float>(i * 60 - 60), static_cast<float>(i * 40 - 40)});
      c.EnsureImage().sprite = res.LoadSprite(kSprites[i]);
    }
    for (int i = 0; i < 10; ++i) {
      Node& l = root.AddChild("Label" + std::to_string(i));
      l.setSize({320, 60});
      l.setLocalPosition(Vec2{static_cast<float>((i % 2) * 340 - 170), static_cast<float>(i * 50 - 250)});
      auto& t = l.EnsureText();
      t.text = kCaptions[i];
      t.fontSize = 32 + static_cast<float>(i % 3) * 8;
      t.color = {0.1f, 0.1f, 0.1f, 1};
    }
  }

  sdl::SdlRuntime sdl_;
  std::shared_ptr<headless::HeadlessDevice> device_;
  std::unique_ptr<Engine> engine_;
  sdl::FontCatalog fonts_;
  sdl::FrameRenderer frame_{fonts_};
  sdl::FrameBuffer buffer_{720, 1280};
  sdl::CanvasView view_{{720, 1280}, {720, 1280}};
};

void BM_StressFrame(benchmark::State& state) {
  StressScene scene;
  scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());
  for (auto _ : state) {
    scene.engine().Step(1.0 / 60.0);
    scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());
  }
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovik
