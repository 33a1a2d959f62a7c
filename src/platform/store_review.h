// The mobile platform's in-app review: request a review flow, then launch it
// with the information the request produced. Both answer through callbacks,
// which the platform may run later; callers must not assume they run at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace trovik::platform {

class StoreReview {
 public:
  // What a successful request hands over to the launch (opaque to the game).
  struct ReviewInfo {
    std::string id;
  };
  // The request's outcome: the review information, or an error text.
  struct RequestResult {
    std::optional<ReviewInfo> info;
    std::string error;  // empty on success
  };

  virtual ~StoreReview() = default;
  virtual void RequestReviewFlow(std::function<void(RequestResult)> onComplete) = 0;
  // onComplete runs when the flow has ended; whether the user rated is not reported.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onComplete) = 0;
};

}  // namespace trovik::platform
