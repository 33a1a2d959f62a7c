// Cost of one frame of the tween runner with many tweens in flight.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/node.h"
#include "engine/tween.h"

namespace trovik {
namespace {

// One Tick over 1,000 running position tweens. The tweens are long enough that
// none finishes while the benchmark runs, so every iteration does the full work.
void BM_TickThousandPositionTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Node root("Root");
  TweenRunner runner;
  for (int i = 0; i < count; ++i) {
    Node& n = root.AddChild("N" + std::to_string(i));
    runner.TweenLocalPosition(n, {static_cast<float>(i), 100, 0}, 1e9f, static_cast<Ease>(i % kEaseCount));
  }
  for (auto _ : state) {
    runner.Tick(1.0f / 60.0f);
    benchmark::DoNotOptimize(root.child(0)->localPosition());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TickThousandPositionTweens)->Arg(1000);

// Finished tweens must not slow later frames: all complete on the first tick.
void BM_TickAfterThousandFinished(benchmark::State& state) {
  Node root("Root");
  TweenRunner runner;
  for (int i = 0; i < 1000; ++i) runner.TweenLocalX(root.AddChild("N"), 10, 0.01f, Ease::Linear);
  runner.Tick(1.0f);
  for (auto _ : state) runner.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_TickAfterThousandFinished);

}  // namespace
}  // namespace trovik
