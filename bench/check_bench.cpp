// The stage checker's search on a generated stage of K independent
// sub-puzzles (K dials of three positions each, and a door that opens when
// every dial shows its mark), so the state space grows as 3^K. Reports the
// states explored, the fresh builds of the stage (replays), the walks over
// played edges, the steps of them that set the progress record, and the
// actions played; distinct states per second of wall time and of the
// process's CPU time (a shared machine stretches the first), and actions
// played per CPU second, for K = 1..5; and the same search over every
// bundled stage.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/check/search_graph.h"
#include "app/check/search_session.h"
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Step(int kind, json ints, json strings, json sprites = nullptr) {
  json s = {{"_event", kind}, {"_intResources", std::move(ints)}, {"_stringResources", std::move(strings)}};
  if (!sprites.is_null()) s["_spriteResources"] = std::move(sprites);
  return s;
}

json List(int trigger, json events) { return {{"_trigger", trigger}, {"_triggerSprite", ""}, {"_events", std::move(events)}}; }

json Object(const std::string& name, float x, json states) {
  return {{"_name", name}, {"_layer", 4}, {"_position", {x, 120}}, {"_scale", {100, 100}}, {"_isSpawn", true},
          {"_isReverse", false}, {"_isShortDraw", false}, {"_isMask", false}, {"childObjects", json::array()},
          {"_stageObjectEventResource", std::move(states)}};
}

// Dial i: state n -> n+1 -> ... -> 0 on each tap. The door checks every dial
// at state 2 by a chain of state branches, then clears.
json SubPuzzleStage(int k) {
  json objects = json::array();
  for (int i = 0; i < k; ++i) {
    const std::string name = "Dial" + std::to_string(i);
    json states = json::array();
    for (int n = 0; n < 3; ++n)
      states.push_back({{"_sprites", {"Pictures/switch.png"}}, {"animationTime", 0.0},
                        {"_eventResources", {List(1, {Step(9, {(n + 1) % 3}, {name})})}}});
    objects.push_back(Object(name, -660.0f + 110.0f * static_cast<float>(i), states));
  }
  // Lists 1..k: list i tests dial i (the last clears); list k+1 does nothing.
  json lists = json::array();
  lists.push_back(List(1, {Step(21, {0, 1, k + 1, 2}, {"", "Dial0"})}));
  for (int i = 1; i <= k; ++i) {
    if (i < k)
      lists.push_back(List(0, {Step(21, {0, i + 1, k + 1, 2}, {"", "Dial" + std::to_string(i)})}));
    else
      lists.push_back(List(0, {Step(6, json::array(), json::array(), {"Pictures/clear.png"})}));
  }
  lists.push_back(List(0, json::array()));
  objects.push_back(Object("Door", -120, {{{"_sprites", {"Pictures/door.png"}}, {"animationTime", 0.0},
                                           {"_eventResources", lists}}}));
  const json texts = {"h", "h", "h", "h", "h"};
  return {{"_version", "1.0.6"}, {"_stageNumber", 1}, {"_stageColor", {1, 1, 1, 1}},
          {"_playerData", {{"_startPosition", {250, -330}}, {"_sprite", ""},
                           {"_playerStateData", {{{"_playerSprite", "Pictures/hero.png"}, {"_triggerSprite", ""}}}}}},
          {"_backGround", "Pictures/background.png"}, {"_stageSelectImage", "Pictures/select.png"},
          {"_stageItems", json::array()}, {"_stageObjects", objects}, {"_startEventContainers", json::array()},
          {"_hintTexts", texts}, {"_answerTexts", texts}};
}

void BM_ProveSubPuzzles(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  std::string templ = (fs::temp_directory_path() / "trovik-check-bench-XXXXXX").string();
  if (!mkdtemp(templ.data())) return state.SkipWithError("no temporary directory");
  const fs::path root = templ;
  fs::create_directories(root / "Stages");
  std::ofstream(root / "Stages" / "bench.json") << SubPuzzleStage(k).dump();
  std::ofstream(root / "GameData.json")
      << json{{"itemSound", "Sounds/item.wav"}, {"bgm", "Sounds/bgm.wav"},
              {"localizeResources", {"Languages/en.json"}}, {"levelDatas", {"Stages/bench.json"}}}
             .dump();
  const std::vector<fs::path> roots = {root, fs::path(TROVIK_TEST_FIXTURES) / "stagepack",
                                       fs::path(TROVIK_CONTENT_DIR)};
  std::int64_t states = 0, replays = 0, walks = 0, plays = 0, swaps = 0, frames = 0, restores = 0, saved = 0;
  double seconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    trovik::check::SearchSession session(roots, 0);
    const std::clock_t cpuStart = std::clock();
    const std::uint64_t framesBefore = session.Frames();
    const auto x = trovik::check::Explore(session, {}, false);
    frames += static_cast<std::int64_t>(session.Frames() - framesBefore);
    cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (!x.complete || x.firstClear < 0) state.SkipWithError(("not explored: " + x.error).c_str());
    states += static_cast<std::int64_t>(x.states.size());
    replays += x.replays;
    walks += x.walks;
    plays += x.plays;
    swaps += x.recordSwaps;
    restores += x.restores;
    saved += x.checkpoints;
    if (x.restoreMisses > 0) state.SkipWithError("a restored moment was not the state saved");
    seconds += x.seconds;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
  state.counters["replays"] = static_cast<double>(replays) / static_cast<double>(state.iterations());
  state.counters["walks"] = static_cast<double>(walks) / static_cast<double>(state.iterations());
  state.counters["plays"] = static_cast<double>(plays) / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["restores"] = static_cast<double>(restores) / static_cast<double>(state.iterations());
  state.counters["saved"] = static_cast<double>(saved) / static_cast<double>(state.iterations());
  state.counters["record_swaps"] = static_cast<double>(swaps) / static_cast<double>(state.iterations());
  // Every action played is a state generated (met before or not): the
  // search's work per second, beside the distinct states per second.
  state.counters["plays_per_cpu_s"] = cpuSeconds > 0 ? static_cast<double>(plays) / cpuSeconds : 0;
  state.counters["states_per_s"] = seconds > 0 ? static_cast<double>(states) / seconds : 0;
  state.counters["states_per_cpu_s"] = cpuSeconds > 0 ? static_cast<double>(states) / cpuSeconds : 0;
}
BENCHMARK(BM_ProveSubPuzzles)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every stage of the bundled game data explored in full, as `trovik-check
// prove all` does (one game for the run; without the replays of the
// scripts it hands out): distinct states per CPU second of the searches,
// and counting the game's start too.
void BM_ProveShippedStages(benchmark::State& state) {
  const std::vector<fs::path> roots = {fs::path(TROVIK_CONTENT_DIR)};
  std::ifstream f(fs::path(TROVIK_CONTENT_DIR) / "GameData.json");
  const auto data = json::parse(f, nullptr, false);
  const int stages = data.is_object() && data.contains("levelDatas") ? static_cast<int>(data["levelDatas"].size()) : 0;
  if (stages == 0) return state.SkipWithError("no stage in the bundled game data");
  std::int64_t states = 0, plays = 0, replays = 0, walks = 0, restores = 0, frames = 0;
  double searchSeconds = 0, allSeconds = 0;
  for (auto _ : state) {
    trovik::check::SessionCache sessions;
    for (int i = 0; i < stages; ++i) {
      const std::clock_t begin = std::clock();
      trovik::check::SearchSession& session = sessions.For(roots, i);
      const std::clock_t searchBegin = std::clock();
      const std::uint64_t framesBefore = session.Frames();
      const auto x = trovik::check::Explore(session, {}, false);
      const std::clock_t end = std::clock();
      frames += static_cast<std::int64_t>(session.Frames() - framesBefore);
      replays += x.replays;
      walks += x.walks;
      restores += x.restores;
      if (!x.complete) return state.SkipWithError(("not explored: " + x.error).c_str());
      states += static_cast<std::int64_t>(x.states.size());
      plays += x.plays;
      searchSeconds += static_cast<double>(end - searchBegin) / CLOCKS_PER_SEC;
      allSeconds += static_cast<double>(end - begin) / CLOCKS_PER_SEC;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["states"] = static_cast<double>(states) / n;
  state.counters["plays"] = static_cast<double>(plays) / n;
  state.counters["replays"] = static_cast<double>(replays) / n;
  state.counters["walks"] = static_cast<double>(walks) / n;
  state.counters["restores"] = static_cast<double>(restores) / n;
  state.counters["frames"] = static_cast<double>(frames) / n;
  state.counters["states_per_cpu_s"] = searchSeconds > 0 ? static_cast<double>(states) / searchSeconds : 0;
  state.counters["plays_per_cpu_s"] = searchSeconds > 0 ? static_cast<double>(plays) / searchSeconds : 0;
  state.counters["states_per_cpu_s_with_start"] = allSeconds > 0 ? static_cast<double>(states) / allSeconds : 0;
}
BENCHMARK(BM_ProveShippedStages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
