// What play can ever reach in a stage, worked out from the record alone.
//
// An over-approximation: every branch may go either way, every list that can
// start may run, and what a list can run gives what its steps give. So what
// is unreachable here is unreachable in play (an object never shown, an item
// never given, a list never run); what is reachable here may still need the
// search of `prove` to be reached in play.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/check/stage_index.h"

namespace trovik::check {

struct StageReach {
  std::vector<bool> runnable;              // per StageIndex::lists entry
  std::vector<std::string> neverRunReason; // per list: why it never runs ("" when it may run)
  std::vector<bool> shown;                 // per object: shown at some time (its own flag)
  std::vector<bool> visible;               // per object: it and every ancestor shown at some time
  std::vector<std::set<int>> states;       // per object: state numbers it can be in
  std::vector<bool> given;                 // per item: held at some time
  std::vector<bool> used;                  // per item: a drop list, protagonist state, combine or branch needs it
  std::set<int> playerStates;              // protagonist state numbers it can be in
};

// The lists a branch step standing in list `holder` can append: for each
// owner the search finds, entries int 1 and int 2 of the owner state (as
// StageIndex list indexes). In an object's list the owner and its state are
// the holding object's, as the build writes them; in the start list they are
// what was authored.
std::vector<int> BranchTargets(const StageIndex& index, int holder, const TrovikEditor::EventResourceContainer& step);

// Whether a list is the one input starts for its trigger in its state (the
// first tap list, the first drop list for its picture, the first screen-move list).
bool IsFirstOfTrigger(const StageIndex& index, int list);

StageReach ComputeReach(const StageIndex& index);

}  // namespace trovik::check
