// The stage played by the search: one headless runner session on the real
// engine, driven only by lines of the runner's own script language, so every
// step the search takes can be written down and replayed by trovik-headless.
//
// After each player action the session runs frames until the stage has
// settled (no list, pan, fade or tween of the stage still going), closes the
// item windows and first-time overlays that stand in front of the stage, and
// records those frames and taps as script lines too.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/check/state_key.h"
#include "engine/scene_snapshot.h"
#include "app/runner/runner_session.h"
#include "app/runner/script.h"
#include "shell/save_data.h"

namespace TrovikEditor {
struct LevelData;
}

namespace trovik::check {

// One thing the player can do in a settled state.
struct PlayerAction {
  std::string label;               // "tap Door", "drop Key on Door", "pan R"
  std::vector<std::string> lines;  // the runner script lines that do it
  friend bool operator==(const PlayerAction&, const PlayerAction&) = default;
};

// What playing some lines led to.
struct Outcome {
  std::vector<std::string> lines;  // everything played, settling included
  StateKey key;
  StageEnd end = StageEnd::None;
  bool stuck = false;                // the stage never settled
  std::vector<std::string> errors;   // error lines written meanwhile
};

// A settled moment of the stage to come back to: the scene's values, the
// progress record, and what the stage keeps outside its scene.
struct SessionCheckpoint {
  SceneSnapshot scene;
  TrovikEditor::SaveData progress;
  StageEnd end = StageEnd::None;
  int levelNumber = -1;
  int connectLevelNumber = 1;
  std::shared_ptr<const TrovikEditor::LevelData> nextLevelData;
};

class SearchSession {
 public:
  SearchSession(const std::vector<std::filesystem::path>& roots, int stageIndex);
  ~SearchSession();
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  // A fresh build of the stage (`stage N`), settled. False with `error` when
  // the stage cannot be played at all.
  bool Restart(Outcome& out, std::string& error);
  // Plays an action in the present state and settles.
  bool Play(const PlayerAction& action, Outcome& out, std::string& error);
  // Plays recorded lines again as they are (no settling of its own).
  bool Replay(const std::vector<std::string>& lines, std::string& error);

  // A whole runner script from a fresh launch (its first line `stage N`), as
  // trovik-headless would play it; for comparing a replay with the search.
  bool PlayScript(const std::string& script, std::string& error);
  // The runner's `dump` of the present state.
  runner::RunnerSession::StateJson Dump() { return session_->State(); }

  // What the player can do now: taps, drops, pans.
  std::vector<PlayerAction> Actions();
  StateKey Key() const { return CurrentStateKey(end_); }
  StageEnd End() const { return end_; }
  std::string Describe() const { return DescribeCurrentState(end_); }
  // What the stage can read besides its key: the progress record (the first
  // pan shows the pan tutorial only while it is unwatched). Two moments with
  // the same key and the same record answer every action alike.
  TrovikEditor::SaveData Progress() const;
  // Sets the record the stage reads from now on (the stage itself stays as
  // it is): what moves between two states that differ in the record alone.
  void SetProgress(const TrovikEditor::SaveData& progress);
  // Frames run since the session began: what a replay of some lines costs.
  std::uint64_t Frames() { return session_->engine().frameCount(); }

  // A copy of the present, settled moment; none, with `why`, when the
  // scene cannot be copied. A `spare` scene copy lends its storage (see
  // SceneSnapshot::Take).
  std::optional<SessionCheckpoint> Save(std::string* why = nullptr, SceneSnapshot* spare = nullptr) const;
  // Back to a saved moment of this same build of the stage; false, with
  // `why`, and the session as it was, when that build is gone or busy.
  bool Restore(const SessionCheckpoint& checkpoint, std::string* why = nullptr);

  // The stage the next Restart builds: a later stage searched in this same
  // game, from the launch's progress record like the first.
  void SelectStage(int stageIndex);
  int StageIndex() const { return stageIndex_; }

  // Settling gives up after this much game time and calls the state stuck.
  static constexpr long kMaxSettleFrames = 60L * 600;

 private:
  bool RunLine(const std::string& text, std::string& error);
  // `spec`: the line's command, when the caller has looked it up already.
  bool RunParsed(const runner::ScriptLine& line, std::string& error, const runner::CommandSpec* spec = nullptr);
  bool RunLines(const std::vector<std::string>& lines, std::string& error);
  bool Settled();
  StageEnd EndNow() const;
  // Frames to the end of the busy period, then the windows and overlays in
  // front of the stage closed; the lines are added to `out`.
  bool Settle(Outcome& out, std::string& error);

  std::ostream discard_{nullptr};  // the runner's output lines are not wanted
  std::unique_ptr<runner::RunnerSession> session_;
  runner::CommandTable commands_;
  int stageIndex_ = 0;
  bool haveBaseline_ = false;
  TrovikEditor::SaveData baseline_;
  TrovikEditor::SaveData launch_;  // the record as the game's launch left it
  StageEnd end_ = StageEnd::None;
  int errorSink_ = 0;
  std::vector<std::string>* errorsInto_ = nullptr;
  // Lines the search plays again and again, checked once.
  struct ParsedLine {
    runner::ScriptLine line;
    const runner::CommandSpec* spec;
  };
  std::unordered_map<std::string, ParsedLine> parsed_;
};

// The session of a run of the checker over several stages, made once for
// a set of content roots: a game's start (its game data, scene files and
// pictures read) is paid once instead of for every stage.
class SessionCache {
 public:
  SearchSession& For(const std::vector<std::filesystem::path>& roots, int stageIndex);

 private:
  std::vector<std::filesystem::path> roots_;
  std::unique_ptr<SearchSession> session_;
};

}  // namespace trovik::check
