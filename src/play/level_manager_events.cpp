// LevelManager: the event gate and the run routine. One list runs at a time;
// `_isPlayingEvent` is the busy flag that makes the stage modal.
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "play/level_manager.h"
#include "stage/event_validator.h"

namespace TrovikEditor {

namespace {

constexpr const char* kRunTooLongMessage =
    "なんらかの原因でイベントが100以上続いているため中断します\n分岐でループしている可能性があります";

}  // namespace

void LevelManager::OnPlayEventFlow(const std::vector<EventResourceContainer>& resourceContainers,
                                   std::function<void()> eventEndCallBack) {
  if (_isPlayingEvent) return;  // dropped, not queued
  if (!EventValidator::EventCantRunning(resourceContainers, _items)) return;
  _isPlayingEvent = true;
  auto endAction = [this, callback = std::move(eventEndCallBack)] {
    if (callback) callback();
    _isPlayingEvent = false;
  };
  StartRoutine(CallEvent(std::move(endAction), resourceContainers));
}

trovik::Routine LevelManager::CallEvent(std::function<void()> EndEvent,
                                        std::vector<EventResourceContainer> resourceContainers) {
  // The list itself is the queue: steps are read in order from `next`, and the
  // steps a branch chooses are appended at the back.
  std::vector<EventResourceContainer>& queue = resourceContainers;
  std::size_t next = 0;
  int counter = 0;
  while (next < queue.size()) {
    // Taken off the queue first, so the steps a branch appends never move it.
    const EventResourceContainer step = std::move(queue[next++]);
    if (next == queue.size()) {  // all read: what a branch appends reuses the storage
      queue.clear();
      next = 0;
    }
    float delay = 0;
    step.Action(*this, delay, queue);
    if (delay != 0) {
      // A negative wait (or a NaN one) resumes on the next frame.
      co_await trovik::WaitSeconds{std::isnan(delay) ? -1.0f : delay};
    }
    ++counter;
    if (counter > kMaxStepsPerRun) {
      trovik::debug::LogError(kRunTooLongMessage);
      queue.clear();
      next = 0;
    }
  }
  if (EndEvent) EndEvent();
}

}  // namespace TrovikEditor
