// Cost of one frame of the tween runner with many tweens in flight.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/node.h"
#include "engine/tween.h"

namespace trovik {
namespace {

// One Tick over `count` running position tweens, each on its own node. The
// tweens are long enough that none finishes while the benchmark runs, so every
// iteration does the full work. allEases cycles through every curve instead of
// the linear one that moves and pans use.
void TickPositionTweens(benchmark::State& state, bool allEases) {
  const int count = static_cast<int>(state.range(0));
  Node root("Root");
  TweenRunner runner;
  for (int i = 0; i < count; ++i) {
    Node& n = root.AddChild("N" + std::to_string(i));
    const Ease ease = allEases ? EaseFromNumber(i % kEaseCount) : Ease::Linear;
    runner.TweenLocalPosition(n, {static_cast<float>(i), 100, 0}, 1e9f, ease);
  }
  for (auto _ : state) {
    runner.Tick(1.0f / 60.0f);
    benchmark::DoNotOptimize(root.child(0)->localPosition());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_TickPositionTweensLinear(benchmark::State& state) { TickPositionTweens(state, false); }
void BM_TickPositionTweensAllEases(benchmark::State& state) { TickPositionTweens(state, true); }
BENCHMARK(BM_TickPositionTweensLinear)->Arg(1000);
BENCHMARK(BM_TickPositionTweensAllEases)->Arg(1000);

// Finished tweens must not slow later frames: all of these end on the first tick.
void BM_TickAfterThousandFinished(benchmark::State& state) {
  Node root("Root");
  TweenRunner runner;
  for (int i = 0; i < 1000; ++i) runner.TweenLocalX(root.AddChild("N"), 10, 0.01f, Ease::Linear);
  runner.Tick(1.0f);
  for (auto _ : state) runner.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_TickAfterThousandFinished);

// The floor under the linear case: the node writes alone, without any tween.
void BM_SetThousandPositionsDirectly(benchmark::State& state) {
  Node root("Root");
  for (int i = 0; i < 1000; ++i) root.AddChild("N" + std::to_string(i));
  float x = 0;
  for (auto _ : state) {
    x += 0.001f;
    for (const auto& child : root.children()) child->setLocalPosition(Vec3{x, 100, 0});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SetThousandPositionsDirectly);

}  // namespace
}  // namespace trovik
