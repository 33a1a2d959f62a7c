// Finds stage records: by stage index in the game data's stage list, or by
// name in the resource folder "LevelDatas/" (connected stages).
#pragma once

#include <memory>
#include <string>

#include "stage/level_data.h"

namespace TrovikEditor {

class LevelLoader {
 public:
  static constexpr const char* FolderPath = "LevelDatas/";

  // The record at zero-based index `stageNumber` of GameData::levelDatas. None,
  // with a warning line, for an index outside the list or a record that was
  // refused when the game data loaded.
  static std::shared_ptr<const LevelData> Load(int stageNumber);
  // The record "LevelDatas/" + `path` (".json" is added unless the name ends
  // in it). None for a missing or refused record, and for a name that is
  // empty or would leave the folder ("..", a leading "/", a backslash).
  static std::shared_ptr<const LevelData> Load(const std::string& path);

  // The content path a connected-stage name stands for, or "" when the name
  // is refused.
  static std::string ContentPathOf(const std::string& path);
};

}  // namespace TrovikEditor
