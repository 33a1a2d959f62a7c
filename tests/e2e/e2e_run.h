// Runs trovik-headless on the end-to-end stage pack and reads what it printed.
//
// Every run is a fresh process, as a launch of the game is: the static
// hand-over between scenes (stage index, loading-screen setting, random mode)
// starts clean each time.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/headless_process.h"

namespace trovik::e2e {

using nlohmann::json;
namespace fs = std::filesystem;

inline std::string PackRoot() { return (fs::path(TROVIK_TEST_FIXTURES) / "stagepack").string(); }
// Listed before the pack: the stage list [stage 1, an unreadable record, stage 3].
inline std::string BrokenOverlay() { return (fs::path(TROVIK_TEST_FIXTURES) / "stagepack/overlays/broken").string(); }

// What one run printed.
struct Output {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;
  std::vector<json> states;

  // Index of the first line equal to `line` at or after `from`, or npos.
  size_t Find(const std::string& line, size_t from = 0) const {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i] == line) return i;
    return std::string::npos;
  }
  bool Has(const std::string& line) const { return Find(line) != std::string::npos; }
  size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), line)); }
  // The lines that start with `prefix`, in order.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    return found;
  }
  // The scenes loaded, in order ("SCENE Game" lines without the prefix).
  std::vector<std::string> Scenes() const {
    std::vector<std::string> scenes;
    for (const auto& l : Starting("SCENE ")) scenes.push_back(l.substr(6));
    return scenes;
  }
  const json& State(size_t i) const { return states.at(i); }
  // Everything printed, for failure messages.
  std::string Dump() const { return out + "\n--- stderr ---\n" + err; }
};

// How a run is launched.
struct Launch {
  // Content roots before the bundled content.
  std::vector<std::string> roots{PackRoot()};
  std::string lang = "en";
  // The private data directory; empty for a fresh one the runner removes.
  fs::path saveDir;
  std::vector<std::string> extraArgs;
};

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline Output Play(const std::string& script, const Launch& launch = {}) {
  std::string args;
  for (const auto& r : launch.roots) args += "--content " + Quote(r) + " ";
  args += "--content " + Quote(TROVIK_CONTENT_DIR);
  args += " --lang " + Quote(launch.lang);
  if (!launch.saveDir.empty()) args += " --save-dir " + Quote(launch.saveDir.string());
  for (const auto& a : launch.extraArgs) args += " " + a;
  test::HeadlessRun run = test::RunHeadless(args, script);
  Output r;
  r.status = run.status;
  r.out = std::move(run.out);
  r.err = std::move(run.err);
  // A finished run writes nothing to its error stream; anything there (a
  // sanitizer report, say) is a fault even when every line looks right.
  if (r.status == 0) {
    EXPECT_EQ(r.err, "") << "the run wrote to its error stream";
  }
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("STATE ", 0) == 0) r.states.push_back(json::parse(line.substr(6)));
    r.lines.push_back(std::move(line));
  }
  return r;
}

// A progress file: a returning player's record with these members changed.
inline void WriteSave(const fs::path& dir, const json& changes) {
  json record = {{"_isFirstTime", false},     {"_isOpeningWatch", false},    {"_isEndingWatch", false},
                 {"_isEndingWatch2", false},  {"_isLastStageWatch", false},  {"_isLastStageWatch2", false},
                 {"_isTutorialWatch", false}, {"_isSoundEnabled", true},     {"_isQuellinConnect", false},
                 {"_progress", 0},            {"_random", 0}};
  record.update(changes);
  std::ofstream(dir / "SaveData", std::ios::binary) << record.dump();
}

// A private data directory of a player who has seen the tutorials: the
// overlays stay hidden, so the stage takes taps at once.
class SaveDir {
 public:
  explicit SaveDir(const json& changes = json::object()) {
    json c = {{"_isTutorialWatch", true}};
    c.update(changes);
    WriteSave(dir_.path(), c);
  }
  const fs::path& path() const { return dir_.path(); }
  Launch launch(std::vector<std::string> roots = {PackRoot()}) const {
    Launch l;
    l.roots = std::move(roots);
    l.saveDir = path();
    return l;
  }

 private:
  test::TempDir dir_;
};

// The stage object of that name (depth-first, authored order) in a dump, or null.
inline const json* FindObject(const json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o["name"] == name) return &o;
    if (const json* c = FindObject(o["children"], name)) return c;
  }
  return nullptr;
}

inline const json& Object(const json& state, const std::string& name) {
  static const json none;
  const json* o = FindObject(state["objects"], name);
  EXPECT_NE(o, nullptr) << "no object " << name;
  return o ? *o : none;
}

inline const json& Item(const json& state, const std::string& name) {
  static const json none;
  for (const auto& i : state["items"])
    if (i["name"] == name) return i;
  ADD_FAILURE() << "no item " << name;
  return none;
}

// Names of the held items, in bar order.
inline std::vector<std::string> Held(const json& state) {
  std::vector<std::string> held;
  for (const auto& i : state["items"])
    if (i["held"] == true) held.push_back(i["name"]);
  return held;
}

}  // namespace trovik::e2e
