#include "stage/item_object.h"

#include "engine/node.h"
#include "play/level_manager.h"
#include "stage/level_generater.h"

namespace TrovikEditor {

void ItemObject::Initialize(const StageItemData& itemData, trovik::Node& parent,
                            trovik::Ref<LevelManager> levelManager) {
  _itemData = itemData;
  _levelManager = std::move(levelManager);
  trovik::Node& n = node();
  n.setName(itemData._name);
  n.EnsureImage().sprite = itemData._sprite;  // the icon keeps the item's own colours
  if (n.parent() != &parent) n.SetParent(&parent);
  const float edge = static_cast<float>(LevelGenerater::ItemSize);
  n.setSize({edge, edge});
  n.setLocalScale({1, 1, 1});
  n.setAcceptsPointer(true);
  n.setCanvasPosition(kOffViewPosition);
  n.SetActive(false);
}

// Taking the press makes this icon the receiver of the drag and the release.
void ItemObject::OnPointerDown(const trovik::PointerEvent&) {}

void ItemObject::OnDrag(const trovik::PointerEvent& event) { node().setCanvasPosition(event.position); }

void ItemObject::OnPointerUp(const trovik::PointerEvent&) {
  // A step may have taken the item away while it was being dragged; an item
  // that is no longer held cannot be used.
  if (!node().activeInHierarchy()) return;
  if (LevelManager* lm = _levelManager.get()) {
    // A copy: what the drop starts must not depend on this icon's record staying put.
    const StageItemData item = _itemData;
    lm->UseItem(item);
  }
}

bool ItemObject::activeSelf() const { return node().activeSelf(); }

void ItemObject::SetActive(bool value) { node().SetActive(value); }

}  // namespace TrovikEditor
