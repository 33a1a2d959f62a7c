#include "shell/ending_native_review.h"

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
  // The platform may answer after this routine (and its owner) are gone, so
  // the answers land in shared state the callbacks keep alive.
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
  // alive (g++ 12 mishandles a shared_ptr temporary inside a co_await).
  const Flow* state = flow.get();
  co_await trovik::WaitUntil{[state] { return state->requested; }};
  if (!flow->result.error.empty() || !flow->result.info) co_return;
  // Looked up again: the service may have gone while we waited.
  review = engine.service<trovik::platform::StoreReview>();
  if (!review) co_return;
  review->LaunchReviewFlow(*flow->result.info, [flow] { flow->launched = true; });
  co_await trovik::WaitUntil{[state] { return state->launched; }};
}

}  // namespace TrovikEditor
