/*
 * Stores met states and played edges, and answers two questions about them: which open state is
 * cheapest from the start, and which is cheapest to walk to from a given state. Add files a state
 * without a cost; SetStart and AddEdge then set costs, which Relax spreads along played edges.
 * Every cost change of an open state goes through Reopen, so that openByCost_ stays sorted by
 * current costs. WalkToOpen runs its own shortest-path search and remembers exhausted states in
 * playedOut_.
 */
#include "app/check/met_graph.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string_view>

namespace trovik::check {

namespace {

// Only narrows the search for an equal list; Add still compares the lists themselves, so a
// collision does no harm.
std::uint64_t HashActions(const std::vector<PlayerAction>& actions) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](std::string_view s) {
    h ^= std::hash<std::string_view>{}(s) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  };
  for (const auto& a : actions) {
    mix(a.label);
    for (const auto& line : a.lines) mix(line);
  }
  return h;
}

}  // namespace

int MetGraph::Find(StateKey key, const TrovikEditor::SaveData& progress) const {
  auto it = byKey_.find(key.hash);
  if (it == byKey_.end()) return -1;
  for (int s : it->second)
    if (states_[static_cast<size_t>(s)].progress == progress) return s;
  return -1;
}

// The new state has no cost yet and is not in openByCost_; it enters once SetStart or Relax gives
// it one. With no actions, out stays empty and the state never counts as open.
int MetGraph::Add(const Outcome& o, const TrovikEditor::SaveData& progress, std::vector<PlayerAction> actions) {
  MetState st;
  st.key = o.key;
  st.progress = progress;
  st.end = o.end;
  st.stuck = o.stuck;
  if (!actions.empty()) {
    const std::uint64_t h = HashActions(actions);
    auto& candidates = actionListsByHash_[h];
    for (int list : candidates)
      if (actionLists_[static_cast<size_t>(list)] == actions) st.actions = list;
    if (st.actions < 0) {
      st.actions = static_cast<int>(actionLists_.size());
      candidates.push_back(st.actions);
      actionLists_.push_back(std::move(actions));
    }
    st.out.assign(actionLists_[static_cast<size_t>(st.actions)].size(), -1);
  }
  const int index = StateCount();
  states_.push_back(std::move(st));
  auto& sameKey = byKey_[o.key.hash];
  // A second state with the same key gives older states a new free step, so ones marked as played
  // out may now lead to an open state.
  if (!sameKey.empty()) std::fill(playedOut_.begin(), playedOut_.end(), false);
  sameKey.push_back(index);
  return index;
}

const std::vector<PlayerAction>& MetGraph::Actions(int s) const {
  static const std::vector<PlayerAction> none;
  const int list = State(s).actions;
  return list < 0 ? none : actionLists_[static_cast<size_t>(list)];
}

bool MetGraph::Open(int s) const {
  const MetState& st = State(s);
  return st.nextAction < st.out.size();
}

void MetGraph::SetStart(int s) {
  MetState& st = states_[static_cast<size_t>(s)];
  const std::int64_t old = st.cost;
  st.cost = 0;
  st.via = -1;
  Reopen(s, old);
}

int MetGraph::AddEdge(int from, int action, int to, Outcome&& o, std::int64_t frames) {
  const int e = EdgeCount();
  edges_.push_back({from, to, action, std::move(o.lines), std::move(o.errors), frames});
  MetState& st = states_[static_cast<size_t>(from)];
  // nextAction then skips all played actions. With out {3, -1, 5} it stands at 1; playing action 1
  // moves it to 3, the size, and the state is no longer open.
  st.out[static_cast<size_t>(action)] = e;
  while (st.nextAction < st.out.size() && st.out[st.nextAction] >= 0) ++st.nextAction;
  if (!Open(from)) openByCost_.erase({st.cost, from});
  Relax(e);
  return e;
}

// The set is keyed by cost, so the old entry can only be found under the old cost. On a first cost
// the erase finds nothing.
void MetGraph::Reopen(int s, std::int64_t oldCost) {
  if (!Open(s)) return;
  openByCost_.erase({oldCost, s});
  openByCost_.insert({State(s).cost, s});
}

// Edges only ever add routes, so costs only fall: each fall is passed on
// along the played edges of the state whose cost fell.
void MetGraph::Relax(int first) {
  // Holds edges still to be tried. If B costs 50 and C costs 60 through B, a new edge that brings
  // B to 30 queues B's edges again and C falls to 40.
  std::vector<int> pending{first};
  while (!pending.empty()) {
    const int e = pending.back();
    pending.pop_back();
    const MetEdge& edge = edges_[static_cast<size_t>(e)];
    const std::int64_t via = State(edge.from).cost;
    // Adding frames to kUnreached, the largest int64, would overflow.
    if (via == MetState::kUnreached) continue;
    MetState& to = states_[static_cast<size_t>(edge.to)];
    // Only a strictly cheaper route is passed on, which ends the spread at equal costs.
    if (via + edge.frames >= to.cost) continue;
    const std::int64_t old = to.cost;
    to.cost = via + edge.frames;
    to.via = e;
    Reopen(edge.to, old);
    for (int next : to.out)
      if (next >= 0) pending.push_back(next);
  }
}

std::vector<int> MetGraph::RouteFromStart(int s) const {
  std::vector<int> route;
  // Follows via backwards until -1. The start and an unreached state both give an empty route.
  for (int e = State(s).via; e >= 0; e = State(Edge(e).from).via) route.push_back(e);
  std::reverse(route.begin(), route.end());
  return route;
}

std::pair<int, std::int64_t> MetGraph::CheapestOpenFromStart() const {
  if (openByCost_.empty()) return {-1, 0};
  return {openByCost_.begin()->second, openByCost_.begin()->first};
}

// A Dijkstra search with two kinds of step: played edges at their frame cost and record swaps at
// cost 0. States are marked played out only when the queue runs dry; stopping at the limit proves
// nothing about what lies beyond it.
std::vector<WalkStep> MetGraph::WalkToOpen(int from, std::int64_t limit, bool& found) {
  found = false;
  const size_t n = states_.size();
  if (walkMark_.size() < n) {
    walkMark_.resize(n, 0);
    walkCost_.resize(n, 0);
    walkVia_.resize(n);
    playedOut_.resize(n, false);
  }
  if (playedOut_[static_cast<size_t>(from)]) return {};
  // A new round number makes the marks of earlier walks stale without clearing the arrays.
  ++walkRound_;
  using Item = std::pair<std::int64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  auto reach = [&](int s, std::int64_t cost, Via via) {
    const size_t i = static_cast<size_t>(s);
    if (walkMark_[i] == walkRound_ && walkCost_[i] <= cost) return;
    walkMark_[i] = walkRound_;
    walkCost_[i] = cost;
    walkVia_[i] = via;
    queue.push({cost, s});
  };
  reach(from, 0, {-1, -1});
  std::vector<int> seen;
  while (!queue.empty()) {
    const auto [cost, s] = queue.top();
    queue.pop();
    // A state queued at 90 and again at 60 is handled at 60; its entry for 90 is dropped here.
    if (cost != walkCost_[static_cast<size_t>(s)]) continue;
    // Costs leave the queue in rising order, so no remaining entry is within the limit either.
    if (cost > limit) return {};
    seen.push_back(s);
    if (Open(s)) {
      found = true;
      std::vector<WalkStep> walk;
      // Steps back to the first state, whose from is -1. If the walk began at an open state, the
      // result is empty with found true.
      for (int at = s; walkVia_[static_cast<size_t>(at)].from >= 0; at = walkVia_[static_cast<size_t>(at)].from)
        walk.push_back({walkVia_[static_cast<size_t>(at)].edge, at});
      std::reverse(walk.begin(), walk.end());
      return walk;
    }
    if (State(s).actions < 0) continue;
    for (int e : State(s).out)
      if (e >= 0 && !playedOut_[static_cast<size_t>(Edge(e).to)]) reach(Edge(e).to, cost + Edge(e).frames, {e, s});
    // Setting the record costs no frames.
    for (int t : byKey_.at(State(s).key.hash))
      if (t != s && !playedOut_[static_cast<size_t>(t)]) reach(t, cost, {-1, s});
  }
  // Everything the walks reach from here is played.
  for (int s : seen) playedOut_[static_cast<size_t>(s)] = true;
  return {};
}

}  // namespace trovik::check
