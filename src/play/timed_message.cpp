/*
 * Keeps at most one hide countdown pending, with hiding_ holding its id, or 0 when there is none.
 */
#include "play/timed_message.h"

#include "engine/node.h"

namespace TrovikEditor {

void TimedMessage::Show() {
  // Left running, the old countdown would cut a renewed notice short: shown at 0 s and 1.5 s, it
  // would vanish at 2 s instead of 3.5 s.
  if (hiding_ != 0) StopRoutine(hiding_);
  node().SetActive(true);
  hiding_ = StartRoutine(HideLater(showSeconds));
}

void TimedMessage::Hide() {
  if (hiding_ != 0) StopRoutine(hiding_);
  hiding_ = 0;
  node().SetActive(false);
}

trovik::Routine TimedMessage::HideLater(float seconds) {
  co_await trovik::WaitSeconds{seconds};
  hiding_ = 0;
  node().SetActive(false);
}

}  // namespace TrovikEditor
