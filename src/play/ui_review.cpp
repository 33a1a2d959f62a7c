// The review prompt and the hand-off to the platform's in-app review flow.
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/store_review.h"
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

trovik::Routine UIHandler::ShowNativeReview() {
  auto* review = engine().service<trovik::platform::StoreReview>();
  if (!review) {
    trovik::debug::Log("In-app review is not available on this platform");
    co_return;
  }
  // The platform may answer after this routine (and its owner) are gone, so the
  // answers land in shared state the callbacks keep alive.
  struct Flow {
    bool requested = false;
    trovik::platform::StoreReview::RequestResult result;
    bool launched = false;
  };
  auto flow = std::make_shared<Flow>();
  review->RequestReviewFlow([flow](trovik::platform::StoreReview::RequestResult result) {
    flow->result = std::move(result);
    flow->requested = true;
  });
  // The waits look through a plain pointer: the frame's `flow` keeps the state
  // alive, and a temporary holding a shared_ptr inside a co_await expression is
  // one of the shapes g++ 12 destroys wrongly.
  const Flow* state = flow.get();
  co_await trovik::WaitUntil{[state] { return state->requested; }};
  // A refused or failed request ends the flow without a word to the player.
  if (!flow->result.error.empty() || !flow->result.info) co_return;

  // The service is looked up again: the backend may have changed while we waited.
  review = engine().service<trovik::platform::StoreReview>();
  if (!review) co_return;
  review->LaunchReviewFlow(*flow->result.info, [flow] { flow->launched = true; });
  co_await trovik::WaitUntil{[state] { return state->launched; }};
}

}  // namespace TrovikEditor
