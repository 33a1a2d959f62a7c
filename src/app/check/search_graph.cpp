#include "app/check/search_graph.h"

#include <algorithm>
#include <deque>
#include <set>

#include <fmt/format.h>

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

class Explorer {
 public:
  Explorer(SearchSession& session, const SearchBudget& budget, bool stopAtClear)
      : session_(session), budget_(budget), stopAtClear_(stopAtClear), started_(std::chrono::steady_clock::now()) {}

  Exploration Run() {
    Outcome start;
    if (!session_.Restart(start, x_.error)) return Finish();
    x_.startLines = start.lines;
    Note("the stage's start", start.errors);
    Add(start, -1, 0);
    current_ = 0;
    if (start.end == StageEnd::Clear) x_.firstClear = 0;
    std::deque<int> queue;
    if (Expandable(0)) queue.push_back(0);
    while (!queue.empty()) {
      if (stopAtClear_ && x_.firstClear >= 0) break;
      const int s = queue.front();
      queue.pop_front();
      if (!Expand(s, queue)) return Finish();
      if (x_.budgetHit) return Finish();
    }
    x_.complete = !x_.budgetHit && x_.error.empty();
    return Finish();
  }

 private:
  bool Expandable(int s) const {
    const SearchState& st = x_.states[static_cast<size_t>(s)];
    return st.end == StageEnd::None && !st.stuck;
  }

  Exploration Finish() {
    x_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    return std::move(x_);
  }

  bool OverBudget() {
    if (static_cast<std::int64_t>(x_.states.size()) >= budget_.states) return true;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() > budget_.seconds;
  }

  void Note(const std::string& label, const std::vector<std::string>& errors) {
    for (const auto& e : errors) {
      if (x_.errorLines.size() >= 50) return;
      std::pair<std::string, std::string> entry{label, e};
      if (std::find(x_.errorLines.begin(), x_.errorLines.end(), entry) == x_.errorLines.end())
        x_.errorLines.push_back(std::move(entry));
    }
  }

  int Add(const Outcome& o, int parentEdge, int depth) {
    SearchState st;
    st.key = o.key;
    st.end = o.end;
    st.stuck = o.stuck;
    st.parentEdge = parentEdge;
    st.depth = depth;
    const int index = static_cast<int>(x_.states.size());
    x_.states.push_back(st);
    index_.emplace(o.key.hash, index);
    return index;
  }

  // Puts the session into state `s`: a fresh build and its path replayed.
  bool Reach(int s) {
    if (current_ == s) return true;
    ++x_.replays;
    Outcome start;
    if (!session_.Restart(start, x_.error)) return false;
    for (int e : PathEdges(x_, s))
      if (!session_.Replay(x_.edges[static_cast<size_t>(e)].lines, x_.error)) return false;
    if (!(session_.Key() == x_.states[static_cast<size_t>(s)].key)) {
      x_.error = fmt::format(
          "the stage played differently when its path was replayed (state {} after: {}); the stage depends "
          "on something the state key does not hold",
          s, fmt::join(PathLabels(x_, s), ", "));
      return false;
    }
    current_ = s;
    return true;
  }

  bool Expand(int s, std::deque<int>& queue) {
    if (!Reach(s)) return false;
    const std::vector<PlayerAction> actions = session_.Actions();
    x_.states[static_cast<size_t>(s)].expanded = true;
    const int depth = x_.states[static_cast<size_t>(s)].depth + 1;
    for (const PlayerAction& action : actions) {
      if (!Reach(s)) return false;
      Outcome o;
      if (!session_.Play(action, o, x_.error)) {
        x_.error = fmt::format("{} (after: {})", x_.error, fmt::join(PathLabels(x_, s), ", "));
        return false;
      }
      Note(action.label, o.errors);
      const int edge = static_cast<int>(x_.edges.size());
      int to;
      if (auto it = index_.find(o.key.hash); it != index_.end()) {
        to = it->second;
      } else {
        if (OverBudget()) {
          x_.budgetHit = true;
          return true;
        }
        to = Add(o, edge, depth);
        if (Expandable(to)) queue.push_back(to);
        if (o.end == StageEnd::Clear && x_.firstClear < 0) x_.firstClear = to;
      }
      x_.edges.push_back({s, to, action.label, std::move(o.lines)});
      current_ = to;
      if (stopAtClear_ && x_.firstClear >= 0) return true;
    }
    return true;
  }

  SearchSession& session_;
  SearchBudget budget_;
  bool stopAtClear_;
  std::chrono::steady_clock::time_point started_;
  Exploration x_;
  std::unordered_map<std::uint64_t, int> index_;
  int current_ = -1;
};

}  // namespace

Exploration Explore(SearchSession& session, const SearchBudget& budget, bool stopAtClear) {
  return Explorer(session, budget, stopAtClear).Run();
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
