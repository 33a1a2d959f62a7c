// Cost of the routine scheduler per frame: idle timed waits, frame-by-frame
// resumes and condition checks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine.h"

namespace trovik {
namespace {

constexpr int kRoutines = 10'000;

Routine WaitTenSeconds() { co_await WaitSeconds{10}; }

Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}

Routine WaitForever(const bool* never) {
  co_await WaitUntil{[never] { return *never; }};
}

// 10,000 routines waiting 10 s, spread over range(0) owners: one Tick should
// cost next to nothing, apart from one liveness check per owner.
void BM_TickWithTimersWaiting(benchmark::State& state) {
  const auto ownerCount = static_cast<std::size_t>(state.range(0));
  std::vector<Life> owners(ownerCount);
  Scheduler scheduler;
  for (int i = 0; i < kRoutines; ++i) scheduler.Start(owners[static_cast<std::size_t>(i) % ownerCount], WaitTenSeconds());
  std::uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    scheduler.Tick(1.0, frame);  // the clock stays short of the wake time
  }
  if (scheduler.RunningCount() != kRoutines) state.SkipWithError("routines ended early");
}
BENCHMARK(BM_TickWithTimersWaiting)->Arg(1)->Arg(kRoutines);

// 10,000 routines resumed every Tick; 100 Ticks make one million resumes.
void BM_NextFrameResumes(benchmark::State& state) {
  Life owner;
  Scheduler scheduler;
  for (int i = 0; i < kRoutines; ++i) scheduler.Start(owner, EveryFrame());
  std::uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    scheduler.Tick(static_cast<double>(frame) / 60.0, frame);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRoutines);
}
BENCHMARK(BM_NextFrameResumes)->Iterations(100)->Unit(benchmark::kMillisecond);

// 10,000 conditions that stay false, each asked once per Tick.
void BM_WaitUntilChecks(benchmark::State& state) {
  Life owner;
  Scheduler scheduler;
  const bool never = false;
  for (int i = 0; i < kRoutines; ++i) scheduler.Start(owner, WaitForever(&never));
  std::uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    scheduler.Tick(static_cast<double>(frame) / 60.0, frame);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRoutines);
}
BENCHMARK(BM_WaitUntilChecks)->Unit(benchmark::kMicrosecond);

// Starting a routine and running it to its first wait, then ending it.
void BM_StartAndStop(benchmark::State& state) {
  Life owner;
  Scheduler scheduler;
  for (auto _ : state) {
    const RoutineId id = scheduler.Start(owner, WaitTenSeconds());
    scheduler.Stop(id);
  }
}
BENCHMARK(BM_StartAndStop);

}  // namespace
}  // namespace trovik
