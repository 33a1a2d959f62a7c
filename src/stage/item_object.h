// One item icon in the item bar. Pressing it makes it the receiver of the
// drag and release; dragging moves it with the pointer; releasing offers the
// item to whatever lies under the pointer, if it is still held. The bar layout pulls it back into
// its slot afterwards, so an item never leaves the inventory by dragging.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/life.h"
#include "stage/level_data.h"

namespace trovik {
class Node;
}

namespace TrovikEditor {

class LevelManager;

class ItemObject : public trovik::Component {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  // Set-up at stage build: a hidden 100 x 100 icon far outside the view.
  void Initialize(const StageItemData& itemData, trovik::Node& parent, trovik::Ref<LevelManager> levelManager);

  std::uint8_t pointerEvents() const override {
    return trovik::PointerEventKind::Down | trovik::PointerEventKind::Drag | trovik::PointerEventKind::Up;
  }
  void OnPointerDown(const trovik::PointerEvent& event) override;
  void OnDrag(const trovik::PointerEvent& event) override;
  void OnPointerUp(const trovik::PointerEvent& event) override;

  const StageItemData& ItemData() const { return _itemData; }
  void SetItemData(StageItemData data) { _itemData = std::move(data); }
  // A visible icon is a held item.
  bool activeSelf() const;
  void SetActive(bool value);

  // Where an icon waits while it is not held: far outside the view.
  static constexpr trovik::Vec2 kOffViewPosition{10000, 10000};

 private:
  StageItemData _itemData;
  trovik::Ref<LevelManager> _levelManager;
};

}  // namespace TrovikEditor
