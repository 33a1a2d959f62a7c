// Cost of drawing a representative frame with the SDL software renderer at the
// reference 720 x 1280: a stage background wider than the screen, 60 sprites
// (some rotated, some mirrored), a circular mask with children and 10 Japanese
// labels. The engine's share (the step and the tree walk) is measured apart
// from the whole frame.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "backends/sdl/frame_buffer.h"
#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/sdl_runtime.h"
#include "engine/engine.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;

const char* const kSprites[] = {"Stages/Room/key.png",       "Stages/Room/pot.png",      "Stages/Room/lamp_on.png",
                                "Stages/Room/lamp_off.png",  "Stages/Common/hero.png",   "Stages/Room/door_closed.png",
                                "Stages/Room/select.png",    "Stages/Common/hero_happy.png"};

const char* const kCaptions[] = {"脱出ゲーム", "扉を開けよう", "鍵を見つけた！", "ランプが消えた", "ここから出たい",
                                 "アイテムを使う", "ヒント", "ステージ１", "おめでとう", "もう一度"};

class RenderScene {
 public:
  RenderScene() : sdl_(0) {
    headless::HeadlessDevice::Settings ds;
    ds.language = platform::SystemLanguage::Japanese;
    ds.dataDir = fs::temp_directory_path();
    device_ = std::make_shared<headless::HeadlessDevice>(ds);
    EngineConfig config;
    config.contentRoots = {TROVIK_CONTENT_DIR, fs::path(TROVIK_TEST_FIXTURES) / "window"};
    engine_ = std::make_unique<Engine>(config, EngineServices{device_, std::make_shared<headless::RecordingAudio>()});
    Build();
    fonts_ = std::make_unique<sdl::FontCatalog>();
    frame_ = std::make_unique<sdl::FrameRenderer>(*fonts_);
  }

  Engine& engine() { return *engine_; }
  sdl::FrameRenderer& frame() { return *frame_; }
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
  sdl::FrameBuffer buffer_{720, 1280};
  std::unique_ptr<sdl::FontCatalog> fonts_;
  std::unique_ptr<sdl::FrameRenderer> frame_;
  sdl::CanvasView view_{{720, 1280}, {720, 1280}};
};

constexpr auto kLanguage = platform::SystemLanguage::Japanese;

// The whole frame: engine step, tree walk, drawing.
void BM_RenderFrame(benchmark::State& state) {
  RenderScene scene;
  scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());  // textures and texts made once
  for (auto _ : state) {
    scene.engine().Step(1.0 / 60.0);
    scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// The engine's share of a frame: the step and the tree walk making the display list.
void BM_EngineShareOfFrame(benchmark::State& state) {
  RenderScene scene;
  scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());
  for (auto _ : state) {
    scene.engine().Step(1.0 / 60.0);
    scene.frame().Build(scene.engine(), scene.view(), kLanguage);
    benchmark::DoNotOptimize(scene.frame().displayList().commands.data());
  }
}
BENCHMARK(BM_EngineShareOfFrame)->Unit(benchmark::kMicrosecond);

// Drawing alone, the display list made once.
void BM_PaintOnly(benchmark::State& state) {
  RenderScene scene;
  scene.frame().Render(scene.engine(), scene.view(), kLanguage, scene.target());
  scene.frame().Build(scene.engine(), scene.view(), kLanguage);
  for (auto _ : state) scene.frame().Paint(scene.view(), scene.target());
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMicrosecond);

// The first frame of the scene: every texture and text made.
void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RenderScene>();
    state.ResumeTiming();
    scene->frame().Render(scene->engine(), scene->view(), kLanguage, scene->target());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace trovik
