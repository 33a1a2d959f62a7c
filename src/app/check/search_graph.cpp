#include "app/check/search_graph.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/check/met_graph.h"

namespace trovik::check {

namespace {

std::vector<int> PathEdges(const Exploration& x, int s) {
  std::vector<int> edges;
  for (int e = x.states[static_cast<size_t>(s)].parentEdge; e >= 0;
       e = x.states[static_cast<size_t>(x.edges[static_cast<size_t>(e)].from)].parentEdge)
    edges.push_back(e);
  std::reverse(edges.begin(), edges.end());
  return edges;
}

// What a fresh build of the stage costs, in frames of play: the Game scene's
// build is worth about this many frames of the settled stage. Only the
// choice between a walk and a build depends on it, never a result.
constexpr std::int64_t kBuildFrames = 60;
// What a restore of a saved moment costs, in the same frames: about a frame's
// work, less than any walk (a tap and its settling take a few frames), so a
// saved open state is restored rather than walked to; only a walk of no
// frames (setting the record) is taken first. Measured: 0, 4 and 8 here
// differ by under half a percent.
constexpr std::int64_t kRestoreFrames = 0;
// Saved moments kept at most (each holds a copy of the whole scene); past
// it the search walks and builds as without them.
constexpr std::size_t kMaxCheckpoints = 1024;
// Copies of dropped states kept to be written over by the next saves.
constexpr std::size_t kMaxSpares = 8;

bool Expandable(StageEnd end, bool stuck) { return end == StageEnd::None && !stuck; }

// The report, from the met states: breadth first over keys, each key's
// state the first met state of it in that order, exactly as a search that
// expands each state from a fresh build along its shortest path meets them.
// `strict`: false when some state that order expands still has unplayed
// actions (the report cannot be told yet); otherwise those are left out.
class Report {
 public:
  Report(const MetGraph& graph, int start, const SearchBudget& budget, bool stopAtClear)
      : graph_(graph), start_(start), budget_(budget), stopAtClear_(stopAtClear) {}

  // The error lines the first build of the stage wrote.
  void SetStartErrors(std::vector<std::string> errors) { startErrors_ = std::move(errors); }

  bool Make(Exploration& x, bool strict) {
    x.states.clear();
    x.edges.clear();
    x.errorLines.clear();
    x.firstClear = -1;
    x.budgetHit = false;
    x.complete = false;
    index_.clear();
    met_.clear();
    Note(x, "the stage's start", startErrors_);
    Add(x, start_, -1, 0);
    if (x.states[0].end == StageEnd::Clear) x.firstClear = 0;
    std::deque<int> queue;
    if (Expandable(x.states[0].end, x.states[0].stuck)) queue.push_back(0);
    while (!queue.empty()) {
      if (stopAtClear_ && x.firstClear >= 0) break;
      const int s = queue.front();
      queue.pop_front();
      const int m = met_[static_cast<size_t>(s)];
      const MetState& from = graph_.State(m);
      if (strict && graph_.Open(m)) return false;
      x.states[static_cast<size_t>(s)].expanded = true;
      const auto& actions = graph_.Actions(m);
      const int depth = x.states[static_cast<size_t>(s)].depth + 1;
      for (size_t a = 0; a < actions.size(); ++a) {
        const int e = from.out[a];
        if (e < 0) continue;
        const MetEdge& edge = graph_.Edge(e);
        Note(x, actions[a].label, edge.errors);
        const MetState& target = graph_.State(edge.to);
        const int edgeIndex = static_cast<int>(x.edges.size());
        int to;
        if (auto it = index_.find(target.key.hash); it != index_.end()) {
          to = it->second;
        } else {
          if (static_cast<std::int64_t>(x.states.size()) >= budget_.states) {
            x.budgetHit = true;
            return true;
          }
          to = Add(x, edge.to, edgeIndex, depth);
          if (Expandable(target.end, target.stuck)) queue.push_back(to);
          if (target.end == StageEnd::Clear && x.firstClear < 0) x.firstClear = to;
        }
        x.edges.push_back({s, to, actions[a].label, edge.lines});
        if (stopAtClear_ && x.firstClear >= 0) break;
      }
    }
    x.complete = true;
    return true;
  }

 private:
  int Add(Exploration& x, int m, int parentEdge, int depth) {
    const MetState& st = graph_.State(m);
    SearchState s;
    s.key = st.key;
    s.end = st.end;
    s.stuck = st.stuck;
    s.parentEdge = parentEdge;
    s.depth = depth;
    const int index = static_cast<int>(x.states.size());
    x.states.push_back(s);
    met_.push_back(m);
    index_.emplace(st.key.hash, index);
    return index;
  }

  static void Note(Exploration& x, const std::string& label, const std::vector<std::string>& errors) {
    for (const auto& e : errors) {
      if (x.errorLines.size() >= 50) return;
      std::pair<std::string, std::string> entry{label, e};
      if (std::find(x.errorLines.begin(), x.errorLines.end(), entry) == x.errorLines.end())
        x.errorLines.push_back(std::move(entry));
    }
  }

  const MetGraph& graph_;
  int start_;
  SearchBudget budget_;
  bool stopAtClear_;
  std::vector<std::string> startErrors_;
  std::unordered_map<std::uint64_t, int> index_;
  std::vector<int> met_;  // each reported state's met state
};

class Explorer {
 public:
  Explorer(SearchSession& session, const SearchBudget& budget, bool stopAtClear, Moves moves)
      : session_(session),
        budget_(budget),
        stopAtClear_(stopAtClear),
        moves_(moves),
        started_(std::chrono::steady_clock::now()) {}

  Exploration Run() {
    Outcome start;
    const std::uint64_t before = session_.Frames();
    ++x_.replays;
    if (!session_.Restart(start, error_)) return Finish(false);
    startFrames_ = static_cast<std::int64_t>(session_.Frames() - before);
    x_.startLines = start.lines;
    start_ = Meet(start);
    graph_.SetStart(start_);
    report_.SetStartErrors(start.errors);
    current_ = start_;
    bool stopped = false;  // by the budget or an error
    std::int64_t nextCheck = 0;
    for (;;) {
      if (stopAtClear_ && clearMet_ && graph_.EdgeCount() >= nextCheck) {
        if (report_.Make(x_, true)) return Finish(true);
        nextCheck = graph_.EdgeCount() + graph_.EdgeCount() / 4 + 16;
      }
      const int s = moves_ == Moves::Cheapest && current_ >= 0 && graph_.Open(current_) ? current_ : MoveToOpen();
      if (s < 0) {
        stopped = !error_.empty();
        break;
      }
      if (!PlayNext(s)) {
        stopped = true;
        break;
      }
    }
    if (!stopped || budgetHit_) {
      // Everything reachable is known, or the budget stopped the search:
      // the report may still be told in full (the budget runs out in it too).
      if (error_.empty() && report_.Make(x_, true)) return Finish(true);
    }
    return Finish(false);
  }

 private:
  // Saves the moment the session is in, state `s`, while some action of it
  // is unplayed: the search comes back to it by a restore. Before the last
  // action of a state nothing is saved: nothing is left to come back for.
  void KeepCheckpoint(int s) {
    if (moves_ != Moves::Cheapest || !graph_.Open(s) || checkpoints_.count(s) ||
        checkpoints_.size() >= kMaxCheckpoints)
      return;
    SceneSnapshot* spare = spares_.empty() ? nullptr : &spares_.back();
    auto c = session_.Save(nullptr, spare);
    if (spare) spares_.pop_back();
    if (c) {
      checkpoints_.emplace(s, std::move(*c));
      saved_.push_back(s);
      ++x_.checkpoints;
    }
  }

  // A saved state no longer wanted: its scene copy's storage serves the
  // next save.
  void Drop(std::unordered_map<int, SessionCheckpoint>::iterator it) {
    if (spares_.size() < kMaxSpares) spares_.push_back(std::move(it->second.scene));
    checkpoints_.erase(it);
  }

  // The first `count` states saved, whose moments cannot be restored any more.
  void DropSavedBefore(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
      if (auto it = checkpoints_.find(saved_[k]); it != checkpoints_.end()) Drop(it);
    saved_.erase(saved_.begin(), saved_.begin() + static_cast<std::ptrdiff_t>(count));
  }

  // Into the most recently saved state that is still open and can be
  // restored; -1 when none is saved or every restore was refused (the
  // session is then where it was, or, refused at a stage's end, nowhere
  // the search knows).
  int RestoreOpen() {
    for (std::size_t i = saved_.size(); i-- > 0;) {
      const int s = saved_[i];
      auto it = checkpoints_.find(s);
      if (it == checkpoints_.end() || !graph_.Open(s)) {
        if (it != checkpoints_.end()) Drop(it);
        saved_.erase(saved_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (!session_.SameBuild(it->second)) {
        // The build this was saved in is gone (a connected stage was
        // loaded): so is every build of the moments saved before it.
        DropSavedBefore(i + 1);
        return -1;
      }
      // An end under way is stopped first: the moments of this build stay
      // good to come back to from a clear or a fail.
      const bool atEnd = session_.End() != StageEnd::None;
      if (!session_.Restore(it->second, nullptr, EndUnderWay::Undo)) {
        // Refused for this moment (nodes made or destroyed since it, or an
        // end that cannot be undone): an earlier one may still fit, and this
        // one is kept for another time. An end stopped before the refusal
        // is no state the search met; from an end nothing is walked anyway.
        if (atEnd) current_ = -1;
        continue;
      }
      const MetState& st = graph_.State(s);
      if (!(session_.Key() == st.key) || !(session_.Progress() == st.progress)) {
        ++x_.restoreMisses;
        Drop(it);
        saved_.erase(saved_.begin() + static_cast<std::ptrdiff_t>(i));
        current_ = -1;
        return -1;
      }
      ++x_.restores;
      current_ = s;
      return s;
    }
    return -1;
  }

  int Meet(const Outcome& o) {
    std::vector<PlayerAction> actions;
    if (Expandable(o.end, o.stuck)) actions = session_.Actions();
    if (o.end == StageEnd::Clear) clearMet_ = true;
    return graph_.Add(o, session_.Progress(), std::move(actions));
  }

  Exploration Finish(bool told) {
    if (!told && graph_.StateCount() > 0) {
      report_.Make(x_, false);
      x_.complete = false;
      x_.budgetHit = budgetHit_ || x_.budgetHit;
    }
    if (!error_.empty()) {
      x_.error = error_;
      x_.complete = false;
    }
    x_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return std::move(x_);
  }

  bool OverTime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() > budget_.seconds;
  }

  std::vector<std::string> RouteLabels(int s) const {
    std::vector<std::string> labels;
    for (int e : graph_.RouteFromStart(s)) {
      const MetEdge& edge = graph_.Edge(e);
      labels.push_back(graph_.Actions(edge.from)[static_cast<size_t>(edge.action)].label);
    }
    return labels;
  }

  // Plays the first unplayed action of `s`, where the session is.
  bool PlayNext(int s) {
    const size_t a = graph_.State(s).nextAction;
    // Saved only when something will be left to come back for.
    if (graph_.State(s).out.size() - a > 1) KeepCheckpoint(s);
    const PlayerAction& action = graph_.Actions(s)[a];
    const std::uint64_t before = session_.Frames();
    Outcome o;
    ++x_.plays;
    if (!session_.Play(action, o, error_)) {
      error_ = fmt::format("{} (after: {})", error_, fmt::join(RouteLabels(s), ", "));
      current_ = -1;
      return false;
    }
    const std::int64_t frames = static_cast<std::int64_t>(session_.Frames() - before);
    const TrovikEditor::SaveData progress = session_.Progress();
    int to = graph_.Find(o.key, progress);
    if (to < 0) {
      const bool newKey = !graph_.HasKey(o.key);
      if ((newKey && graph_.KeyCount() > budget_.states) || OverTime()) {
        budgetHit_ = true;
        current_ = -1;
        return false;
      }
      to = Meet(o);
    }
    graph_.AddEdge(s, static_cast<int>(a), to, std::move(o), frames);
    current_ = to;
    if (!graph_.Open(s))
      if (auto it = checkpoints_.find(s); it != checkpoints_.end()) Drop(it);
    return true;
  }

  // Moves the session into the open state it reaches at least cost; -1 when
  // none is open, or with error_ when the stage played differently.
  int MoveToOpen() {
    if (moves_ == Moves::RebuildEach) {
      for (; firstOpen_ < graph_.StateCount(); ++firstOpen_)
        if (graph_.Open(firstOpen_)) return Rebuild(firstOpen_);
      return -1;
    }
    const auto [target, route] = graph_.CheapestOpenFromStart();
    if (target < 0) return -1;
    const std::int64_t build = kBuildFrames + startFrames_ + route;
    if (current_ >= 0) {
      bool found = false;
      const std::vector<WalkStep> walk = graph_.WalkToOpen(current_, std::min(build, kRestoreFrames), found);
      if (found && Walk(walk)) return current_;
    }
    if (const int restored = RestoreOpen(); restored >= 0) return restored;
    if (current_ >= 0 && build > kRestoreFrames) {
      bool found = false;
      const std::vector<WalkStep> walk = graph_.WalkToOpen(current_, build, found);
      if (found && Walk(walk)) return current_;
    }
    return Rebuild(target);
  }

  // Plays the edges' lines again from where the session is, and sets the
  // record where a step says so; false (and the session's state unknown)
  // when it went anywhere else than the steps lead.
  bool Walk(const std::vector<WalkStep>& walk) {
    ++x_.walks;
    std::string why;
    for (const WalkStep& step : walk) {
      const MetState& to = graph_.State(step.to);
      if (step.edge >= 0) {
        if (!session_.Replay(graph_.Edge(step.edge).lines, why)) {
          current_ = -1;
          return false;
        }
      } else {
        session_.SetProgress(to.progress);
      }
      if (!(session_.Key() == to.key) || !(session_.Progress() == to.progress)) {
        current_ = -1;
        return false;
      }
      if (step.edge < 0) ++x_.recordSwaps;
      current_ = step.to;
    }
    return true;
  }

  // A fresh build and the cheapest known route into `s`.
  int Rebuild(int s) {
    ++x_.replays;
    Outcome start;
    current_ = -1;
    // No moment of the build before is in the new one.
    DropSavedBefore(saved_.size());
    if (!session_.Restart(start, error_)) return -1;
    for (int e : graph_.RouteFromStart(s))
      if (!session_.Replay(graph_.Edge(e).lines, error_)) return -1;
    const MetState& st = graph_.State(s);
    if (!(session_.Key() == st.key) || !(session_.Progress() == st.progress)) {
      error_ = fmt::format(
          "the stage played differently when its path was replayed (after: {}); the stage depends on something "
          "the state key does not hold",
          fmt::join(RouteLabels(s), ", "));
      return -1;
    }
    current_ = s;
    return s;
  }

  SearchSession& session_;
  SearchBudget budget_;
  bool stopAtClear_;
  Moves moves_;
  std::chrono::steady_clock::time_point started_;
  Exploration x_;
  MetGraph graph_;
  Report report_{graph_, 0, budget_, stopAtClear_};
  std::string error_;
  int start_ = 0;
  int current_ = -1;
  int firstOpen_ = 0;  // RebuildEach: states before it are all played
  std::int64_t startFrames_ = 0;
  bool clearMet_ = false;
  bool budgetHit_ = false;
  std::unordered_map<int, SessionCheckpoint> checkpoints_;  // saved open states
  std::vector<int> saved_;  // the states saved, oldest first (some since closed)
  std::vector<SceneSnapshot> spares_;  // copies of dropped states, to be written over
};

}  // namespace

Exploration Explore(SearchSession& session, const SearchBudget& budget, bool stopAtClear, Moves moves) {
  return Explorer(session, budget, stopAtClear, moves).Run();
}

bool ConfirmScript(SearchSession& session, const Exploration& x, int s, const std::string& script,
                   std::string& error) {
  if (!session.PlayScript(script, error)) return false;
  if (session.Key() == x.states[static_cast<size_t>(s)].key) return true;
  error = fmt::format(
      "the stage played differently when its script was replayed (after: {}); the stage depends on something the "
      "state key does not hold",
      fmt::join(PathLabels(x, s), ", "));
  return false;
}

bool ConfirmStates(SearchSession& session, const Exploration& x, std::size_t most, std::string& error) {
  const std::size_t count = x.states.size();
  const std::size_t stride = count <= most || most == 0 ? 1 : (count + most - 1) / most;
  for (std::size_t s = 0; s < count; s += stride)
    if (!ConfirmScript(session, x, static_cast<int>(s), ScriptTo(x, static_cast<int>(s)), error)) return false;
  return true;
}

std::vector<std::string> PathLabels(const Exploration& x, int s) {
  std::vector<std::string> labels;
  for (int e : PathEdges(x, s)) labels.push_back(x.edges[static_cast<size_t>(e)].label);
  return labels;
}

std::string ScriptTo(const Exploration& x, int s) {
  std::string script;
  for (const auto& line : x.startLines) script += line + "\n";
  for (int e : PathEdges(x, s)) {
    const SearchEdge& edge = x.edges[static_cast<size_t>(e)];
    script += "# " + edge.label + "\n";
    for (const auto& line : edge.lines) script += line + "\n";
  }
  return script;
}

std::string ScriptThrough(const Exploration& x, int e) {
  const SearchEdge& edge = x.edges[static_cast<size_t>(e)];
  std::string script = ScriptTo(x, edge.from);
  script += "# " + edge.label + "\n";
  for (const auto& line : edge.lines) script += line + "\n";
  return script;
}

}  // namespace trovik::check
