// Cost of building a scene from its parsed record, on the shipped Game scene
// (85 nodes, 24 components: buttons with bindings, the level manager, the UI
// handler). The stage checker builds this scene afresh for every replay of a
// stage, with the store's lookups memoised as it has them.
//
//   BM_GameSceneBuild          the record, already loaded, built into a Scene
//                              by reading it; the built nodes are destroyed
//                              outside the timed part
//   BM_GameScenePlannedBuild   the same through a SceneRecordBuilder, as the
//                              build list's source builds it: the first build
//                              (untimed) leaves the plan the timed ones run
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_file.h"

namespace trovik {
namespace {

std::unique_ptr<Engine> MakeBenchEngine() {
  EngineConfig config;
  config.contentRoots = {TROVIK_CONTENT_DIR};
  std::unique_ptr<Engine> engine = app::CreateGameEngine(
      config, EngineServices{std::make_shared<headless::HeadlessDevice>(headless::HeadlessDevice::Settings{}),
                             std::make_shared<headless::RecordingAudio>()});
  engine->resources().SetLookupsMemoised(true);
  return engine;
}

void BM_GameSceneBuild(benchmark::State& state) {
  std::unique_ptr<Engine> engine = MakeBenchEngine();
  const RecordHandle record = engine->resources().LoadRecord("Scenes/Game.json");
  if (!record) return state.SkipWithError("no Scenes/Game.json");
  Log::Get().Clear();
  for (auto _ : state) {
    Scene scene;
    if (!BuildSceneFromRecord(*engine, *record, scene)) return state.SkipWithError("the Game scene did not build");
    benchmark::DoNotOptimize(scene.roots.data());
    state.PauseTiming();
    scene.roots.clear();
    state.ResumeTiming();
  }
  if (Log::Get().Contains(LogLevel::Error, "Scene")) state.SkipWithError("the Game scene wrote error lines");
}
BENCHMARK(BM_GameSceneBuild)->Unit(benchmark::kMicrosecond);

void BM_GameScenePlannedBuild(benchmark::State& state) {
  std::unique_ptr<Engine> engine = MakeBenchEngine();
  const RecordHandle record = engine->resources().LoadRecord("Scenes/Game.json");
  if (!record) return state.SkipWithError("no Scenes/Game.json");
  Log::Get().Clear();
  SceneRecordBuilder builder;
  {
    Scene first;
    if (!builder.Build(*engine, record, first)) return state.SkipWithError("the Game scene did not build");
  }
  if (!builder.planned()) return state.SkipWithError("the Game scene left no plan");
  for (auto _ : state) {
    Scene scene;
    if (!builder.Build(*engine, record, scene)) return state.SkipWithError("the Game scene did not build");
    benchmark::DoNotOptimize(scene.roots.data());
    state.PauseTiming();
    scene.roots.clear();
    state.ResumeTiming();
  }
  if (!builder.planned()) state.SkipWithError("the Game scene's plan was dropped");
  if (Log::Get().Contains(LogLevel::Error, "Scene")) state.SkipWithError("the Game scene wrote error lines");
}
BENCHMARK(BM_GameScenePlannedBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovik
