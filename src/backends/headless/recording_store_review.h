// A store review that answers at once and writes every call to the SDK call
// log: "StoreReview.RequestReviewFlow []" and "StoreReview.LaunchReviewFlow [id]".
// A test or script can make the next requests fail.
#pragma once

#include <memory>
#include <string>

#include "backends/headless/sdk_call_log.h"
#include "platform/store_review.h"

namespace trovik::headless {

class RecordingStoreReview : public platform::StoreReview {
 public:
  explicit RecordingStoreReview(std::shared_ptr<SdkCallLog> log) : log_(std::move(log)) {}

  void RequestReviewFlow(std::function<void(RequestResult)> onComplete) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onComplete) override;

  // An empty text makes requests succeed again.
  void setRequestError(std::string error) { requestError_ = std::move(error); }

 private:
  std::shared_ptr<SdkCallLog> log_;
  std::string requestError_;
  int nextId_ = 1;
};

}  // namespace trovik::headless
