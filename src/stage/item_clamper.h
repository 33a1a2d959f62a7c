// Keeps the held item icons in the item bar's fixed slots: the i-th visible
// icon, in authored order, sits at x = minX * 0.5 * i - minX.
#pragma once

#include <vector>

#include "engine/life.h"

namespace TrovikEditor {

class ItemObject;

class ItemClamper {
 public:
  static constexpr float minX = 272;

  // Places the visible icons of `Items` in their slots; hidden ones take none.
  void Update(const std::vector<trovik::Ref<ItemObject>>& Items) const;
};

}  // namespace TrovikEditor
