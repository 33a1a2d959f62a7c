// The review prompt and the hand-off to the platform's in-app review flow.
#include "engine/engine.h"
#include "engine/log.h"
#include "play/native_review.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

void UIHandler::OpenReviewPanel() {
  // Shown outside the window queue, together with whatever window is up.
  if (trovik::Node* panel = _reviewPanel.get()) panel->SetActive(true);
  else trovik::debug::LogError("UIHandler: _reviewPanel is not set");
}

void UIHandler::TapOneCloseReview() {
  if (trovik::Node* panel = _reviewPanel.get()) panel->SetActive(false);
}

void UIHandler::TapOneFunReview() {
  TapOneCloseReview();
  StartRoutine(ShowNativeReview());
}

// The same flow the last ending's review button runs.
trovik::Routine UIHandler::ShowNativeReview() { return RunNativeReview(engine()); }

}  // namespace TrovikEditor
