// validate: every rule and reference of one stage record, without playing it.
#pragma once

#include <optional>
#include <vector>

#include "app/check/check_command.h"
#include "stage/level_data.h"

namespace trovik::check {

struct StageValidation {
  bool unreadable = false;  // no file, or not JSON: nothing else could be checked
  std::vector<Finding> findings;
  // The record as play would have it (missing pictures left empty), when it decodes.
  std::optional<TrovikEditor::LevelData> level;
};

StageValidation ValidateStage(const StageRef& stage);

}  // namespace trovik::check
