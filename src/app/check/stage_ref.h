// Turning the STAGE arguments of the command line into stages to check.
//
//   N        zero-based index into the game data's stage list (as the runner's `stage N`)
//   all      every stage of the list, then every connected stage they reach
//   DIR      a content root: its stages as `all` does, read with DIR before the other roots
//   FILE     a stage file under a content root, or a content path ("Stages/stage001.json")
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/check/check_command.h"
#include "engine/resources.h"

namespace trovik::check {

inline constexpr const char* kGameDataPath = "GameData.json";

// The game data's stage list (content paths in play order), read without
// decoding the stages. None when the roots hold no readable game data.
std::optional<std::vector<std::string>> ReadStageList(ResourceStore& store);

// The content paths of the connected stages a record names (string slot 0 of
// every stage-change step), in the order they appear; names that leave the
// folder are left out. Read from the raw record, so a refused record still
// gives its connections.
std::vector<std::string> ConnectedStagePaths(const nlohmann::json& record);

// Resolves every argument. On an argument that names nothing, returns none and
// sets `error` (bad usage: exit 2).
std::optional<std::vector<StageRef>> ResolveStages(const std::vector<std::string>& arguments,
                                                   const std::vector<std::filesystem::path>& roots,
                                                   std::string& error);

}  // namespace trovik::check
