// The rules validate checks on a decoded stage record (the record's own
// shape, every step's slots and references, and what play can reach).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/check/check_command.h"
#include "app/check/stage_index.h"
#include "app/check/stage_reach.h"
#include "engine/resources.h"

namespace trovik::check {

struct RuleContext {
  std::string file;             // content path of the record
  ResourceStore* store = nullptr;  // for connected stages
  std::vector<int> languages;   // LocalizeTarget values the game data has resources for
  std::set<std::string> sceneNodeNames;  // names of the Game scene's own nodes (and "Player")
};

void CheckStageRules(const StageIndex& index, const StageReach& reach, const RuleContext& context,
                     std::vector<Finding>& findings);

}  // namespace trovik::check
