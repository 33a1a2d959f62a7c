/*
 * Lays the visible icons out from left to right, overwriting any position a drag left.
 */
#include "stage/item_clamper.h"

#include "engine/node.h"
#include "stage/item_object.h"

namespace TrovikEditor {

void ItemClamper::Update(const std::vector<trovik::Ref<ItemObject>>& Items) const {
  int slot = 0;
  for (const auto& ref : Items) {
    ItemObject* item = ref.get();
    if (!item || !item->activeSelf()) continue;
    // Slots 0, 1 and 2 land at x = -272, -136 and 0.
    item->node().setLocalPosition(trovik::Vec3{minX * 0.5f * static_cast<float>(slot) - minX, 0, 0});
    ++slot;
  }
}

}  // namespace TrovikEditor
