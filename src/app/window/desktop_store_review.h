// The in-app review on the desktop, where no store can show a rating sheet over
// the game: the request succeeds at once, and the launch opens the game's store
// page in the browser instead (what a player who wants to rate would do). The
// launch's completion runs at once: the game does not wait for the browser.
#pragma once

#include <functional>
#include <utility>

#include "platform/store_review.h"

namespace trovik::window {

class DesktopStoreReview : public platform::StoreReview {
 public:
  // `openStorePage` opens the store page; false when it could not.
  explicit DesktopStoreReview(std::function<bool()> openStorePage) : openStorePage_(std::move(openStorePage)) {}

  void RequestReviewFlow(std::function<void(RequestResult)> onComplete) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onComplete) override;

 private:
  std::function<bool()> openStorePage_;
};

}  // namespace trovik::window
