/*
 * Builds the node tree of a stage from its record. Player, stage objects and items go through the
 * same steps: a child node is added under the given parent, a component is put on it, the
 * component is initialised from its part of the record, and a Ref to it goes back to the caller.
 * Stage objects recurse, so the authored nesting appears both in the nodes and in the objects' own
 * child lists. The background adds no node and only sets the image of the stage root.
 */
#include "stage/level_generater.h"

#include "engine/node.h"
#include "play/level_manager.h"
#include "stage/item_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

void LevelGenerater::GenerateBackGround(const LevelData& data, trovik::Node& stage) {
  trovik::Image& image = stage.EnsureImage();
  image.sprite = data._backGround;
  image.color = data._stageColor;
}

void LevelGenerater::GeneratePlayer(const std::shared_ptr<const LevelData>& data, trovik::Node& parent,
                                    trovik::Ref<PlayerObject>& player) {
  trovik::Node& node = parent.AddChild(PlayerObject::NodeName);
  auto& object = node.AddComponent<PlayerObject>();
  player = object.ref<PlayerObject>();
  object.Initialize(std::shared_ptr<const PlayerData>(data, &data->_playerData), parent, data->_stageColor);
}

// Entries are appended and the list is not cleared first. For a record with A holding B and C, the
// caller's list receives only A, while B and C go into A's ChildObjects(). A null list adds
// nothing.
void LevelGenerater::GenerateObjects(const std::shared_ptr<const std::vector<StageObjectData>>& spawnTargetObjectDataList,
                                     std::vector<trovik::Ref<StageObject>>& objectList, trovik::Node& parent,
                                     trovik::Ref<LevelManager> levelManager, trovik::Color stageColor) {
  if (!spawnTargetObjectDataList) return;
  for (const StageObjectData& data : *spawnTargetObjectDataList) {
    std::shared_ptr<const StageObjectData> shared(spawnTargetObjectDataList, &data);
    trovik::Ref<StageObject> object = GenerateObject(shared, parent, levelManager, stageColor);
    objectList.push_back(object);
    // The Ref is resolved again before descending; if it yields no object, that entry's whole
    // subtree is skipped.
    if (StageObject* o = object.get())
      GenerateObjects(std::shared_ptr<const std::vector<StageObjectData>>(shared, &shared->childObjects), o->ChildObjects(),
                      o->node(), levelManager, stageColor);
  }
}

trovik::Ref<StageObject> LevelGenerater::GenerateObject(std::shared_ptr<const StageObjectData> data, trovik::Node& parent,
                                                        trovik::Ref<LevelManager> levelManager,
                                                        trovik::Color stageColor) {
  // The name has to be read here, before the pointer is moved into Initialize below and left
  // empty.
  trovik::Node& node = parent.AddChild(data->_name);
  auto& object = node.AddComponent<StageObject>();
  object.Initialize(std::move(data), std::move(levelManager), parent, stageColor);
  return object.ref<StageObject>();
}

void LevelGenerater::GenerateItems(const LevelData& data, std::vector<trovik::Ref<ItemObject>>& items,
                                   trovik::Node& parent, trovik::Ref<LevelManager> levelManager) {
  for (const StageItemData& item : data._stageItems) items.push_back(GenerateItem(item, parent, levelManager));
}

trovik::Ref<ItemObject> LevelGenerater::GenerateItem(const StageItemData& data, trovik::Node& parent,
                                                     trovik::Ref<LevelManager> levelManager) {
  trovik::Node& node = parent.AddChild(data._name);
  auto& item = node.AddComponent<ItemObject>();
  item.Initialize(data, parent, std::move(levelManager));
  return item.ref<ItemObject>();
}

}  // namespace TrovikEditor
