/*
 * Both steps log first, then call back before returning, so the callback runs inside the caller's
 * own call.
 */
#include "backends/headless/recording_store_review.h"

namespace trovik::headless {

void RecordingStoreReview::RequestReviewFlow(std::function<void(RequestResult)> onComplete) {
  if (log_) log_->Record("StoreReview", "RequestReviewFlow");
  RequestResult result;
  // The counter moves only on success: "review-1", then a failure, then "review-2".
  if (requestError_.empty()) result.info = ReviewInfo{"review-" + std::to_string(nextId_++)};
  else result.error = requestError_;
  if (onComplete) onComplete(std::move(result));
}

void RecordingStoreReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onComplete) {
  if (log_) log_->Record("StoreReview", "LaunchReviewFlow", nlohmann::json::array({info.id}));
  if (onComplete) onComplete();
}

}  // namespace trovik::headless
