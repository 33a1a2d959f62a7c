/*
 * Answers a review request at once with a fixed token, and turns the launch into a call of the
 * store-page opener given at construction.
 */
#include "app/window/desktop_store_review.h"

#include "engine/log.h"

namespace trovik::window {

void DesktopStoreReview::RequestReviewFlow(std::function<void(RequestResult)> onComplete) {
  debug::Log("StoreReview: no in-app review on the desktop; the store page is opened instead");
  RequestResult result;
  result.info = ReviewInfo{"desktop"};
  if (onComplete) onComplete(std::move(result));
}

void DesktopStoreReview::LaunchReviewFlow(const ReviewInfo&, std::function<void()> onComplete) {
  // Having no opener counts as a failure too; onComplete still runs.
  if (!openStorePage_ || !openStorePage_()) debug::LogWarning("StoreReview: the store page could not be opened");
  if (onComplete) onComplete();
}

}  // namespace trovik::window
