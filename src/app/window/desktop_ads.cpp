#include "app/window/desktop_ads.h"

namespace trovik::window {

void DesktopAdsAdapter::Record(const char* operation) {
  if (log_) log_->Record("MobileAds", operation);
}

void DesktopAdsAdapter::ShowInter(Action closeAction) {
  Record("ShowInter");
  if (closeAction) due_.push_back(std::move(closeAction));
}

void DesktopAdsAdapter::ShowReward(Action rewardAction, Action closeAction) {
  Record("ShowReward");
  if (rewardAction) due_.push_back(std::move(rewardAction));
  if (closeAction) due_.push_back(std::move(closeAction));
}

void DesktopAdsAdapter::Update() {
  // Actions may ask for more ads: those wait for the next frame.
  auto due = std::move(due_);
  due_.clear();
  for (auto& action : due) action();
}

}  // namespace trovik::window
