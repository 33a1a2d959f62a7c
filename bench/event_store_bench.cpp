// Cost of storing one analytics event: one committed transaction in the WAL
// file (synchronous=NORMAL), as an SDK provider pays it for every event it
// receives. Target: under 50 µs per event.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/event_store/event_store.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;

// A fresh data directory for one benchmark run, removed afterwards.
class BenchDataDir {
 public:
  BenchDataDir() {
    std::string pattern = (fs::temp_directory_path() / "trovik_event_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDataDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  BenchDataDir(const BenchDataDir&) = delete;
  BenchDataDir& operator=(const BenchDataDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

events::StoredEvent ProgressionStart() {
  events::StoredEvent e;
  e.sdk = events::sdk::ProgressionAnalytics;
  e.kind = events::kind::Progression;
  e.name = "stage7";
  e.status = events::kStatusStart;
  e.fields = R"({"progression01":"stage7"})";
  return e;
}

// The largest event the game sends: an ad event with its fields.
events::StoredEvent AdShow() {
  events::StoredEvent e;
  e.sdk = events::sdk::ProgressionAnalytics;
  e.kind = events::kind::Ad;
  e.name = "show";
  e.status = 2;
  e.value = 30.5;
  e.fields = R"({"adType":4,"adSdkName":"Mediator","adPlacement":"Interstitial","unitId":"inter-android-0001"})";
  return e;
}

void StoreEvents(benchmark::State& state, const events::StoredEvent& event) {
  BenchDataDir dir;
  auto store = events::EventStore::Open(dir.path(), nullptr);
  if (!store) {
    state.SkipWithError("no event store");
    return;
  }
  for (auto _ : state) {
    if (!store->Append(event)) {
      state.SkipWithError("Append failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EventStoreAppendProgression(benchmark::State& state) { StoreEvents(state, ProgressionStart()); }
void BM_EventStoreAppendAdEvent(benchmark::State& state) { StoreEvents(state, AdShow()); }

BENCHMARK(BM_EventStoreAppendProgression)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventStoreAppendAdEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovik
