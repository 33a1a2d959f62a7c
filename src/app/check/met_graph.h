// The states the search has met, each as the session was in it: its key and
// the progress record (SearchSession::Progress), the actions it offers and
// the edges played from it so far. This is the graph the search walks on to
// move the session from one state to another without a fresh build: playing
// an edge's recorded lines again from its state leads to its target, and the
// key and the record are checked on arrival.
//
// It also keeps the cheapest known route from the stage's start to each
// state (in frames), for when a fresh build and a replay are the shorter way.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/check/search_session.h"

namespace trovik::check {

struct MetState {
  static constexpr std::int64_t kUnreached = std::numeric_limits<std::int64_t>::max();
  StateKey key;
  TrovikEditor::SaveData progress;
  StageEnd end = StageEnd::None;
  bool stuck = false;
  int actions = -1;                // into the shared action lists; -1: offers none (an end, stuck)
  std::vector<int> out;            // the edge of each action, -1 while unplayed
  size_t nextAction = 0;           // the first unplayed action
  std::int64_t cost = kUnreached;  // frames of the cheapest known route from the start
  int via = -1;                    // that route's last edge
};

// One move of a walk: an edge played again, or (edge -1) the progress record
// set to `to`'s while the stage stays as it is: two states with the same key
// differ in the record alone, and the stage reads the record afresh whenever
// it needs it.
struct WalkStep {
  int edge = -1;
  int to = 0;
  friend bool operator==(const WalkStep&, const WalkStep&) = default;
};

struct MetEdge {
  int from = 0;
  int to = 0;
  int action = 0;
  std::vector<std::string> lines;   // as played, settling included
  std::vector<std::string> errors;  // error lines written meanwhile
  std::int64_t frames = 0;
};

class MetGraph {
 public:
  // The state met with this key and record, or -1.
  int Find(StateKey key, const TrovikEditor::SaveData& progress) const;
  bool HasKey(StateKey key) const { return byKey_.count(key.hash) != 0; }
  // A state not met before; `actions` is what it offers (empty for an end).
  int Add(const Outcome& o, const TrovikEditor::SaveData& progress, std::vector<PlayerAction> actions);
  // The start, reached by a fresh build.
  void SetStart(int s);
  int AddEdge(int from, int action, int to, Outcome&& o, std::int64_t frames);

  const MetState& State(int s) const { return states_[static_cast<size_t>(s)]; }
  const MetEdge& Edge(int e) const { return edges_[static_cast<size_t>(e)]; }
  int StateCount() const { return static_cast<int>(states_.size()); }
  int EdgeCount() const { return static_cast<int>(edges_.size()); }
  const std::vector<PlayerAction>& Actions(int s) const;
  // Whether some action of `s` is still unplayed.
  bool Open(int s) const;
  // The number of distinct keys met.
  int KeyCount() const { return static_cast<int>(byKey_.size()); }

  // The edges from the start into `s` along its cheapest known route.
  std::vector<int> RouteFromStart(int s) const;
  // The open state that a fresh build and a replay reach at least cost, and
  // that route's cost (without the build); -1 when no state is open.
  std::pair<int, std::int64_t> CheapestOpenFromStart() const;
  // The steps of the cheapest walk from `from` to an open state, when one
  // costs at most `limit` frames; empty with `found` false otherwise. A walk
  // passes only through states that offer actions (an end has no way on),
  // over played edges and between states of the same key.
  std::vector<WalkStep> WalkToOpen(int from, std::int64_t limit, bool& found);

 private:
  void Relax(int e);
  void Reopen(int s, std::int64_t oldCost);

  std::vector<MetState> states_;
  std::vector<MetEdge> edges_;
  // Each key's met states (one per record the stage was met with).
  std::unordered_map<std::uint64_t, std::vector<int>> byKey_;
  // Action lists are shared: most states of a stage offer the same ones.
  std::vector<std::vector<PlayerAction>> actionLists_;
  std::unordered_map<std::uint64_t, std::vector<int>> actionListsByHash_;
  std::set<std::pair<std::int64_t, int>> openByCost_;
  // The walk search's scratch, kept between calls.
  std::vector<std::int64_t> walkCost_;
  struct Via {
    int edge = -1;  // -1: a record swap (or the walk's first state)
    int from = -1;  // -1: the walk's first state
  };
  std::vector<Via> walkVia_;
  std::vector<std::uint32_t> walkMark_;
  std::uint32_t walkRound_ = 0;
  // States from which every walk was followed to its end without meeting an
  // open state: played out (a state without unplayed actions gets no new
  // edges), so later walks skip them, until a state is met with a key met
  // before, which opens a new way between states.
  std::vector<bool> playedOut_;
};

}  // namespace trovik::check
