// Shared by the solve_ and prove_ tests: the search fixture pack and ways to
// compare what the checker predicted with what trovik-headless plays.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/check/check_command.h"
#include "app/check/search_analysis.h"
#include "app/check/search_commands.h"
#include "app/check/search_graph.h"
#include "app/check/search_session.h"
#include "support/headless_process.h"

namespace trovik::check::searchtest {

namespace fs = std::filesystem;

// The stages of tests/fixtures/check/s_pack, by index (see s_make_pack.py).
enum PackStage { kDeadEnd = 0, kLoop, kLocked, kViews, kConnected, kGameOver, kPackStages };

inline const char* PackStageName(int stage) {
  static const char* const names[] = {"deadend", "loop", "locked", "views", "connected", "gameover"};
  return names[stage];
}

inline std::vector<fs::path> PackRoots() {
  return {fs::path(TROVIK_TEST_FIXTURES) / "check" / "s_pack", fs::path(TROVIK_TEST_FIXTURES) / "stagepack",
          fs::path(TROVIK_CONTENT_DIR)};
}

// The stage files of the bundled game data's list, in its order.
inline std::vector<std::string> ShippedStages() {
  std::ifstream f(fs::path(TROVIK_CONTENT_DIR) / "GameData.json");
  const auto data = nlohmann::json::parse(f, nullptr, false);
  std::vector<std::string> stages;
  if (data.is_object() && data.contains("levelDatas"))
    for (const auto& s : data["levelDatas"]) stages.push_back(s.get<std::string>());
  return stages;
}

inline StageRef StageOf(const std::vector<fs::path>& roots, int index, std::string contentPath) {
  StageRef ref;
  ref.argument = std::to_string(index);
  ref.index = index;
  ref.contentPath = std::move(contentPath);
  ref.roots = roots;
  return ref;
}

inline StageRef PackStageRef(int stage) {
  return StageOf(PackRoots(), stage, std::string("Stages/s_") + PackStageName(stage) + ".json");
}

inline std::string RootArgs(const std::vector<fs::path>& roots) {
  std::string args;
  for (const auto& r : roots) args += " --content '" + r.string() + "'";
  return args;
}

// The members of a dump that say where the stage stands (no clocks, sounds or save).
inline nlohmann::json StageProjection(const nlohmann::json& state) {
  nlohmann::json p = nlohmann::json::object();
  for (const char* key : {"scene", "levelNumber", "stageNumber", "connectStage", "busy", "gameStart", "gameEnd",
                          "stageX", "objects", "items", "player", "activeWindow", "queuedWindows", "panButtons",
                          "tutorial1", "tutorial2"})
    p[key] = state.contains(key) ? state[key] : nlohmann::json();
  return p;
}

// The last STATE line of a headless run's output.
inline nlohmann::json LastState(const std::string& out) {
  nlohmann::json last;
  size_t at = 0;
  while ((at = out.find("STATE ", at)) != std::string::npos) {
    if (at == 0 || out[at - 1] == '\n') {
      const size_t end = out.find('\n', at);
      last = nlohmann::json::parse(out.substr(at + 6, end - at - 6), nullptr, false);
    }
    at += 6;
  }
  return last;
}

struct Replayed {
  bool keyMatches = false;
  nlohmann::json predicted;  // the checker's own session at the end of the script
  nlohmann::json played;     // trovik-headless at the end of the script
  std::string error;
};

// Plays `script` in a fresh checker session and in trovik-headless.
inline Replayed ReplayBothWays(const std::vector<fs::path>& roots, int stage, const std::string& script,
                               StateKey expected) {
  Replayed r;
  {
    SearchSession session(roots, stage);
    if (!session.PlayScript(script, r.error)) return r;
    r.keyMatches = session.Key() == expected;
    r.predicted = StageProjection(session.Dump());
  }
  const test::HeadlessRun run = test::RunHeadless(RootArgs(roots), script + "dump\n");
  if (run.status != 0) {
    r.error = "trovik-headless exited " + std::to_string(run.status) + ": " + run.err;
    return r;
  }
  r.played = StageProjection(LastState(run.out));
  return r;
}

}  // namespace trovik::check::searchtest
