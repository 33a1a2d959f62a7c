// The item-bar capacity rule of the event gate: while more than MaxItemNum
// items are held, a list that gets an item is refused as a whole.
#pragma once

#include <vector>

#include "engine/life.h"
#include "stage/event_resource_container.h"

namespace TrovikEditor {

class ItemObject;

class EventValidator {
 public:
  static constexpr int MaxItemNum = 5;
  static constexpr const char* FullMessage = "これ以上持つことはできません";

  // True when the list may run; false, after writing FullMessage as an error
  // line, when the bar is full and the list has a get-item step. Only the
  // list's own steps count (not what its branches add later).
  static bool EventCantRunning(const std::vector<EventResourceContainer>& eventContainers,
                               const std::vector<trovik::Ref<ItemObject>>& items);
  // More than MaxItemNum icons are shown.
  static bool IsFillItem(const std::vector<trovik::Ref<ItemObject>>& items);
  static bool IsItemGetEvent(const std::vector<EventResourceContainer>& eventContainers);
  static bool EmptyEvent(const std::vector<EventResourceContainer>& eventContainers);
};

}  // namespace TrovikEditor
