// What a complete exploration says about a stage: the states from which a
// clear can still be reached, the dead ends (states from which it cannot),
// grouped by the action that lost the clear, and the intended game-over ends.
#pragma once

#include <string>
#include <vector>

#include "app/check/search_graph.h"

namespace trovik::check {

struct DeadEndGroup {
  std::string action;  // the action that made the clear unreachable
  std::string script;  // the shortest script found that plays it
  int states = 0;      // dead-end states entered through this action
  int target = -1;     // the state the script leads into
};

struct DeadEndReport {
  std::vector<bool> canClear;  // per state
  std::vector<DeadEndGroup> groups;
  int deadEndStates = 0;
  int gameOverStates = 0;
  std::vector<std::string> gameOverActions;  // actions that end the stage in its game over
  std::string summary;  // a few lines for people
};

DeadEndReport FindDeadEnds(const Exploration& x);

}  // namespace trovik::check
