// What one analytics event costs through the test progression-analytics SDK:
// the SDK call log line and the committed event-store row.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "backends/headless/sdk_call_log.h"
#include "backends/test_sdk/test_sdks.h"
#include "engine/engine.h"
#include "platform/progression_analytics_sdk.h"

namespace {

namespace fs = std::filesystem;

void BM_TestSdkDesignEventStored(benchmark::State& state) {
  // mkdtemp overwrites the six X characters in place, so the path sits in a writable string and
  // dir holds the real directory name afterwards.
  std::string dir = (fs::temp_directory_path() / "trovik-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  {
    // The inner block destroys the engine, SDKs and services before the directory they were given
    // is removed below.
    trovik::headless::HeadlessDevice::Settings ds;
    ds.dataDir = dir;
    trovik::EngineServices services{std::make_shared<trovik::headless::HeadlessDevice>(ds),
                                    std::make_shared<trovik::headless::RecordingAudio>()};
    auto calls = std::make_shared<trovik::headless::SdkCallLog>();
    // The SDKs go into services.outside first, because the engine's constructor takes services by
    // move on the next line.
    auto sdks = trovik::testsdk::InstallTestSdks(services.outside, {}, calls);
    trovik::Engine engine(trovik::EngineConfig{}, std::move(services));
    sdks->Attach(engine);
    auto* analytics = engine.service<trovik::platform::ProgressionAnalyticsSdk>();
    analytics->Initialize();
    // Sent once ahead of the loop, so its cost stays out of the timing.
    analytics->NewProgressionEvent(trovik::platform::ProgressionStatus::Start, "stage7");
    for (auto _ : state) analytics->NewDesignEvent("ViewHint:Stage007");
    state.SetItemsProcessed(state.iterations());
  }
  // With an error_code, a failed removal is ignored instead of throwing.
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_TestSdkDesignEventStored)->Unit(benchmark::kMicrosecond);

}  // namespace
