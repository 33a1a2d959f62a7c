#include "play/native_review.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/store_review.h"

namespace TrovikEditor {

trovik::Routine RunNativeReview(trovik::Engine& engine) {
  auto* review = engine.service<trovik::platform::StoreReview>();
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
  review = engine.service<trovik::platform::StoreReview>();
  if (!review) co_return;
  review->LaunchReviewFlow(*flow->result.info, [flow] { flow->launched = true; });
  co_await trovik::WaitUntil{[state] { return state->launched; }};
}

}  // namespace TrovikEditor
