// What an item released over a node may be offered to: stage objects and the
// protagonist.
#pragma once

namespace TrovikEditor {

struct StageItemData;

class IItemUseObject {
 public:
  virtual ~IItemUseObject() = default;
  // True when the item was taken (a drop list started, a state entered).
  virtual bool UseItem(const StageItemData& stageItemData) = 0;
};

}  // namespace TrovikEditor
