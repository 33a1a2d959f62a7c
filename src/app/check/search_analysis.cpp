/*
 * Splits the explored states by whether a cleared one can be reached from them, using a search
 * backwards along the edges. A forward pass over the edges then picks out those that leave a
 * clearable state for a dead end, and groups them by action label. Each group keeps a script
 * through the edge whose source state lies least deep.
 */
#include "app/check/search_analysis.h"

#include <algorithm>
#include <deque>
#include <map>

#include <fmt/format.h>

namespace trovik::check {

DeadEndReport FindDeadEnds(const Exploration& x) {
  DeadEndReport r;
  const size_t n = x.states.size();
  r.canClear.assign(n, false);
  // Backwards from every cleared state.
  std::vector<std::vector<int>> incoming(n);
  // Holds edge indices filed under the state they lead into, so the search can step from a state
  // to its predecessors.
  for (size_t e = 0; e < x.edges.size(); ++e)
    incoming[static_cast<size_t>(x.edges[e].to)].push_back(static_cast<int>(e));
  std::deque<int> queue;
  for (size_t s = 0; s < n; ++s)
    if (x.states[s].end == StageEnd::Clear) {
      // Marked when queued, not when taken out, so a state enters the queue once and cycles cannot
      // keep the loop going.
      r.canClear[s] = true;
      queue.push_back(static_cast<int>(s));
    }
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    for (int e : incoming[static_cast<size_t>(s)]) {
      const int from = x.edges[static_cast<size_t>(e)].from;
      if (!r.canClear[static_cast<size_t>(from)]) {
        r.canClear[static_cast<size_t>(from)] = true;
        queue.push_back(from);
      }
    }
  }

  // A game over is an end the stage meant; every other state without a way
  // to the clear is a dead end.
  auto deadEnd = [&](int s) {
    const SearchState& st = x.states[static_cast<size_t>(s)];
    // A fail that is also stuck still counts as a dead end.
    return !r.canClear[static_cast<size_t>(s)] && !(st.end == StageEnd::Fail && !st.stuck);
  };
  for (size_t s = 0; s < n; ++s) {
    if (x.states[s].end == StageEnd::Fail) ++r.gameOverStates;
    if (deadEnd(static_cast<int>(s))) ++r.deadEndStates;
  }
  // Maps a label to its position in r.groups, so nothing may be inserted at the front until the
  // edge loop is over.
  std::map<std::string, size_t> byAction;
  std::vector<int> groupTargets;
  for (size_t e = 0; e < x.edges.size(); ++e) {
    const SearchEdge& edge = x.edges[e];
    if (x.states[static_cast<size_t>(edge.to)].end == StageEnd::Fail &&
        std::find(r.gameOverActions.begin(), r.gameOverActions.end(), edge.label) == r.gameOverActions.end())
      r.gameOverActions.push_back(edge.label);
    // Moves between two dead ends are skipped: the clear was already lost, and the blame stays
    // with the action that lost it.
    if (!r.canClear[static_cast<size_t>(edge.from)] || !deadEnd(edge.to)) continue;
    const int depth = x.states[static_cast<size_t>(edge.from)].depth;
    auto [it, added] = byAction.try_emplace(edge.label, r.groups.size());
    if (added) {
      r.groups.push_back({edge.label, ScriptThrough(x, static_cast<int>(e)), 0, edge.to});
      groupTargets.push_back(depth);
    } else if (depth < groupTargets[it->second]) {
      // With source depths 5, 3, 3 for one label, the second edge replaces the first and the third
      // changes nothing, as ties keep the earlier edge.
      r.groups[it->second].script = ScriptThrough(x, static_cast<int>(e));
      r.groups[it->second].target = edge.to;
      groupTargets[it->second] = depth;
    }
    ++r.groups[it->second].states;
  }
  // A stage that can never be cleared is lost before the first action.
  if (n > 0 && deadEnd(0)) r.groups.insert(r.groups.begin(), {"(the stage as it starts)", ScriptTo(x, 0), 1, 0});

  r.summary = fmt::format("{} states, {} transitions; {} dead-end states", n, x.edges.size(), r.deadEndStates);
  if (r.gameOverStates > 0)
    r.summary += fmt::format("\ngame-over ends (intended, not dead ends): {} states, reached by: {}", r.gameOverStates,
                             fmt::join(r.gameOverActions, "; "));
  return r;
}

}  // namespace trovik::check
