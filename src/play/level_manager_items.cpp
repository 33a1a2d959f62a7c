// LevelManager: item drops and the per-frame item-bar layout.
#include <vector>

#include "engine/engine.h"
#include "play/level_manager.h"
#include "stage/item_use_object.h"

namespace TrovikEditor {

void LevelManager::UseItem(const StageItemData& stageItemData) {
  // Everything under the pointer is asked, front-most first; the answers are
  // not used, so a front object that does not match never hides one behind it.
  // The hits are taken once: what an earlier receiver starts does not change
  // who is asked.
  const auto hits = engine().HitTestAll(engine().input().position());
  std::vector<trovik::Ref<trovik::Component>> receivers;
  receivers.reserve(hits.size());
  for (trovik::Node* hit : hits) {
    for (const auto& component : hit->components()) {
      if (dynamic_cast<IItemUseObject*>(component.get())) {
        receivers.push_back(component->ref<trovik::Component>());
        break;
      }
    }
  }
  const StageItemData item = stageItemData;
  for (const auto& receiver : receivers)
    if (auto* target = dynamic_cast<IItemUseObject*>(receiver.get())) target->UseItem(item);
}

void LevelManager::Update(float deltaTime) {
  // Objects alternate from the first frame to the last, whatever the game's phase.
  _pictureAlternations->Tick(deltaTime, engine().treeVersion());
  // The bar pauses while the pointer is held, so an icon can be dragged; while
  // a list runs it does not, so a dragged icon snaps back and cannot be dropped.
  if (_isGameEnd || !_isGameStart) return;
  if (_isPlayingEvent || !engine().input().primaryHeld()) _itemClamper.Update(_items);
}

}  // namespace TrovikEditor
