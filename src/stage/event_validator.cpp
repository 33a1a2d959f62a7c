/*
 * Refuses a list of steps that would take an item while too many items are held.
 */
#include "stage/event_validator.h"

#include <algorithm>

#include "engine/log.h"
#include "stage/item_object.h"

namespace TrovikEditor {

// Returns true when the list may run. Refusal needs both conditions, so a full bar still lets
// through lists with no item-taking step.
bool EventValidator::EventCantRunning(const std::vector<EventResourceContainer>& eventContainers,
                                      const std::vector<trovik::Ref<ItemObject>>& items) {
  if (IsFillItem(items) && IsItemGetEvent(eventContainers)) {
    trovik::debug::LogError(FullMessage);
    return false;
  }
  return true;
}

bool EventValidator::IsFillItem(const std::vector<trovik::Ref<ItemObject>>& items) {
  // Only icons that are themselves active count as held; null references are skipped.
  const auto held = std::count_if(items.begin(), items.end(), [](const trovik::Ref<ItemObject>& ref) {
    const ItemObject* item = ref.get();
    return item && item->activeSelf();
  });
  return held > MaxItemNum;
}

// One such step anywhere in the list is enough, whatever stands before it.
bool EventValidator::IsItemGetEvent(const std::vector<EventResourceContainer>& eventContainers) {
  return std::any_of(eventContainers.begin(), eventContainers.end(),
                     [](const EventResourceContainer& step) { return step._event == TrovikEvent::アイテム取得; });
}

bool EventValidator::EmptyEvent(const std::vector<EventResourceContainer>& eventContainers) {
  return eventContainers.empty();
}

}  // namespace TrovikEditor
