// The game's authored resource: the item sound, the music, one language
// resource per language, the stages in play order and the points of the stage
// flow where its cutscenes play.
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

  // Where the cutscenes come in. Optional members of the record; a game data
  // that names none keeps these, the points of the 72-stage game. A stage
  // number or index that no stage has turns its cutscene off.
  int endingStage = 30;                  // stage number whose clear plays Ending
  int ending2Stage = 72;                 // stage number whose clear plays Ending2
  int finalEndingStage = 0;              // stage number whose clear plays the final ending; 0: none
  int lastStageOpeningIndex = 29;        // next stage reaching this index plays LastStageOpening first
  int lastStageOpening2Index = 71;       // ... and this one LastStageOpening2
  int selectLastStageOpeningIndex = 29;  // stage select: this stage's button plays LastStageOpening first
  int selectLastStageOpening2Index = 59; // ... and this one LastStageOpening2

  int levelCount() const { return static_cast<int>(levelDatas.size()); }
  // The resource of `target`, else the Japanese one; the first in list order.
  // Null when there is neither.
  const LocalizeResource* GetLocalizeResource(LocalizeTarget target) const;

  // Reads the game resource record. Never null: an unusable record gives an
  // empty resource, with error lines naming the file and field.
  static std::shared_ptr<const GameData> Load(trovik::ResourceStore& store, const std::string& path);
};

}  // namespace TrovikEditor
