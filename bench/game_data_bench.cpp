// Start-up cost of a long stage list: GameData.json naming the two sample
// stages 50,000 times each (100,000 entries), loaded the way the game loads it
// at launch. Each listed path is read and decoded once; the time and memory
// should grow with the number of entries only by the list itself.
//
//   BM_GameDataLongStageList  GameData::Load on that list (a fresh store each time)
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "shell/game_data.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 100000;

void BM_GameDataLongStageList(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("trovik_game_data_bench_" + std::to_string(::getpid()));
  fs::create_directories(root);
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < kEntries; ++i) list.push_back(i % 2 == 0 ? "Stages/stage001.json" : "Stages/stage002.json");
  std::ofstream(root / "GameData.json") << nlohmann::json{{"levelDatas", list}}.dump();
  for (auto _ : state) {
    ResourceStore store({root, TROVIK_CONTENT_DIR});
    const auto data = TrovikEditor::GameData::Load(store, "GameData.json");
    if (data->levelCount() != kEntries) state.SkipWithError("the list was not read whole");
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
  Log::Get().Clear();
  std::error_code ec;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_GameDataLongStageList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovik
