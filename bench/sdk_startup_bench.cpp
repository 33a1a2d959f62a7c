// The launch as a phone runs it: the start-up scene with every test SDK
// (consent, the six initialisers, both facades bound) to the title scene.
// The scene's 3 s minimum is game time on the fixed headless clock, so the
// wall time measured here is the CPU cost of the sequence and its frames;
// "pastFloor" reports how many seconds of game time the SDKs needed beyond
// the minimum.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/runner/runner_session.h"
#include "engine/log.h"

namespace {

using trovik::runner::RunnerOptions;
using trovik::runner::RunnerSession;

void BM_SdkStartupToTitle(benchmark::State& state) {
  long frames = 0;
  for (auto _ : state) {
    std::ostringstream out;
    RunnerOptions options;
    RunnerSession session(options, out);
    session.Start();
    frames = 0;
    while (session.engine().activeScene().name != "Title" && frames < 60 * 60) {
      session.StepFrames(1);
      ++frames;
    }
    if (session.engine().activeScene().name != "Title") {
      state.SkipWithError("the title scene never loaded");
      return;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["pastFloor"] = frames / 60.0 - 3.0;
}
BENCHMARK(BM_SdkStartupToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
