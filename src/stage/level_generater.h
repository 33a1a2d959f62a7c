// Turns the run-time copy of a stage record into live objects: the background
// on the stage root, the protagonist, one StageObject per authored object
// (keeping the authored tree) and one hidden icon per item.
//
// The record lists are passed as shared pointers aliasing into the run-time
// copy, so every object built from them keeps that copy alive.
#pragma once

#include <memory>
#include <vector>

#include "engine/life.h"
#include "engine/math.h"
#include "stage/level_data.h"

namespace trovik {
class Node;
}

namespace TrovikEditor {

class LevelManager;
class StageObject;
class ItemObject;
class PlayerObject;

class LevelGenerater {
 public:
  // Edge length in pixels of an item icon.
  static constexpr int ItemSize = 100;

  static void GenerateBackGround(const LevelData& data, trovik::Node& stage);
  static void GeneratePlayer(const std::shared_ptr<const LevelData>& data, trovik::Node& parent,
                             trovik::Ref<PlayerObject>& player);
  // Builds the list depth-first, each parent before its children; every child
  // node hangs under its parent's node.
  static void GenerateObjects(const std::shared_ptr<const std::vector<StageObjectData>>& spawnTargetObjectDataList,
                              std::vector<trovik::Ref<StageObject>>& objectList, trovik::Node& parent,
                              trovik::Ref<LevelManager> levelManager, trovik::Color stageColor);
  static trovik::Ref<StageObject> GenerateObject(std::shared_ptr<const StageObjectData> data, trovik::Node& parent,
                                                 trovik::Ref<LevelManager> levelManager, trovik::Color stageColor);
  static void GenerateItems(const LevelData& data, std::vector<trovik::Ref<ItemObject>>& items,
                            trovik::Node& parent, trovik::Ref<LevelManager> levelManager);
  static trovik::Ref<ItemObject> GenerateItem(const StageItemData& data, trovik::Node& parent,
                                              trovik::Ref<LevelManager> levelManager);
};

}  // namespace TrovikEditor
