// The search over a stage's states: breadth first from the stage's start,
// each state reached again by replaying its shortest known path from a fresh
// build of the stage (the engine is the only judge of what an action does).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/check/search_session.h"

namespace trovik::check {

struct SearchBudget {
  std::int64_t states = 2'000'000;
  double seconds = 60;
};

struct SearchState {
  StateKey key;
  StageEnd end = StageEnd::None;
  bool stuck = false;
  int parentEdge = -1;  // the edge of the shortest known path into it
  int depth = 0;
  bool expanded = false;
};

struct SearchEdge {
  int from = 0;
  int to = 0;
  std::string label;
  std::vector<std::string> lines;
};

struct Exploration {
  std::vector<SearchState> states;  // [0] is the stage as it starts
  std::vector<SearchEdge> edges;
  std::vector<std::string> startLines;  // `stage N` and its settling
  bool complete = false;                // every reachable state was expanded
  bool budgetHit = false;
  int firstClear = -1;                  // the first cleared state found
  std::string error;                    // the stage could not be played
  // Error lines the engine wrote, with the action that made them.
  std::vector<std::pair<std::string, std::string>> errorLines;
  std::int64_t replays = 0;
  double seconds = 0;
};

// Explores from the stage's start; with `stopAtClear` it ends at the first
// cleared state (breadth first, so that one is a nearest).
Exploration Explore(SearchSession& session, const SearchBudget& budget, bool stopAtClear);

// The runner script that leads from a fresh launch into state `s`.
std::string ScriptTo(const Exploration& x, int s);
// The same, ending with the edge `e` (into its target).
std::string ScriptThrough(const Exploration& x, int e);
// The labels of the shortest known path into `s`.
std::vector<std::string> PathLabels(const Exploration& x, int s);

}  // namespace trovik::check
