// The search over a stage's states, reported breadth first from the stage's
// start: each state with its shortest path, the first clear a nearest one.
//
// The session is moved between states as cheaply as it can be: it plays on
// from the state it is in while that state has actions left, else it walks
// there over edges it has played (their recorded lines, the key and the
// progress record checked on arrival) and between states that differ in the
// progress record alone (by setting the record), else it builds the stage afresh and
// replays the cheapest known route. Every action is played once from each
// state it was met in (met_graph.h); the report then lists the states and
// edges in the order a breadth-first search that rebuilds the stage for
// every action would have found them, with the same lines (the engine is the
// only judge of what an action does).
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
  std::int64_t replays = 0;  // fresh builds of the stage
  std::int64_t walks = 0;    // moves over played edges instead of a build
  std::int64_t recordSwaps = 0;  // steps of those walks that set the progress record
  std::int64_t plays = 0;    // actions played to learn where they lead
  std::int64_t checkpoints = 0;   // settled moments saved to come back to
  std::int64_t restores = 0;      // moves into a saved moment instead of a walk or a build
  std::int64_t restoreMisses = 0; // restores whose state was not the one saved (each then built afresh)
  double seconds = 0;
};

// How the session is moved to the state whose action is played next.
enum class Moves {
  Cheapest,     // play on, walk over played edges, or build afresh: the least frames
  RebuildEach,  // a fresh build and a replay before every action (slow; the tests' reference)
};

// Explores from the stage's start; with `stopAtClear` it ends at the first
// cleared state (breadth first, so that one is a nearest).
Exploration Explore(SearchSession& session, const SearchBudget& budget, bool stopAtClear,
                    Moves moves = Moves::Cheapest);

// Plays `script` from a fresh build in `session` and checks that it ends in
// state `s`; false with `error` saying where it went instead.
bool ConfirmScript(SearchSession& session, const Exploration& x, int s, const std::string& script,
                   std::string& error);

// Plays the script of every state (past `most` states, of an even spread of
// `most` of them) from a fresh build and checks each ends in its state: what
// a proof stands on, that two moments of one key play on alike. False with
// `error` at the first that went elsewhere.
bool ConfirmStates(SearchSession& session, const Exploration& x, std::size_t most, std::string& error);

// The runner script that leads from a fresh launch into state `s`.
std::string ScriptTo(const Exploration& x, int s);
// The same, ending with the edge `e` (into its target).
std::string ScriptThrough(const Exploration& x, int e);
// The labels of the shortest known path into `s`.
std::vector<std::string> PathLabels(const Exploration& x, int s);

}  // namespace trovik::check
