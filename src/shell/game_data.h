// The game's authored resource: the item sound, the music, one language
// resource per language and the stages in play order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "shell/localize_resource.h"
#include "stage/level_data.h"

namespace TrovikEditor {

class GameData {
 public:
  trovik::AudioClipHandle itemSound;
  trovik::AudioClipHandle bgm;
  std::vector<LocalizeResource> localizeResources;
  // Stages in play order; the index is the stage index. An entry is null when
  // its record was refused (the error line names it); the list keeps its place
  // so later stages keep their indexes.
  std::vector<std::shared_ptr<const LevelData>> levelDatas;
  std::vector<std::string> levelDataPaths;

  int levelCount() const { return static_cast<int>(levelDatas.size()); }
  // The resource of `target`, else the Japanese one; the first in list order.
  // Null when there is neither.
  const LocalizeResource* GetLocalizeResource(LocalizeTarget target) const;

  // Reads the game resource record. Never null: an unusable record gives an
  // empty resource, with error lines naming the file and field.
  static std::shared_ptr<const GameData> Load(trovik::ResourceStore& store, const std::string& path);
};

}  // namespace TrovikEditor
