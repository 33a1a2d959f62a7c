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
  std::uint64_t build = 0;  // the session's scene loads when it was saved: which build of the stage
};

// What a restore does when the session stands at a stage's end (cleared or
// failed), whose end is under way: routines of the end running, maybe a
// window's tween or the load of the next scene pending.
enum class EndUnderWay {
  Refuse,  // the scene is busy: refused, as for any busy scene
  Undo,    // first stopped, as if it never began (see SearchSession::UndoEnd)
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
  // With EndUnderWay::Undo, a stage end under way is stopped first; should
  // the restore be refused after that (nodes made or destroyed since the
  // moment), the session stays at the end met, its end stopped: a state of
  // its own, not the one met.
  bool Restore(const SessionCheckpoint& checkpoint, std::string* why = nullptr,
               EndUnderWay atEnd = EndUnderWay::Refuse);
  // Whether the checkpoint was saved in the build of the stage the session
  // plays now; a later build (a fresh one, a connected stage's load) has no
  // node of an earlier one, so none of that build's moments can be restored.
  bool SameBuild(const SessionCheckpoint& checkpoint) const { return checkpoint.build == builds_; }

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
  // Stops what the end of the stage started since `scene` was taken, within
  // the scene, so that a restore into it can go ahead: the routines of the
  // scene's components not running then, the tweens, the nodes waiting to
  // be destroyed, the pending scene load. Nothing else was started by an
  // end that a later action can tell (see docs/checker.md). False, with
  // `why`, and nothing changed, when that cannot be undone exactly: a
  // routine running then has ended, a tween or a destruction outside the
  // scene.
  bool UndoEnd(const SceneSnapshot& scene, std::string* why);

  std::ostream discard_{nullptr};  // the runner's output lines are not wanted
  std::unique_ptr<runner::RunnerSession> session_;
  Life life_;                // of the session's scene-load listener
  std::uint64_t builds_ = 0;  // scene loads met: each is a build of its own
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
