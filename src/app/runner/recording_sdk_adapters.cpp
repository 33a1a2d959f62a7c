#include "app/runner/recording_sdk_adapters.h"

#include <utility>

namespace trovik::runner {

void RecordingAdsAdapter::Record(const char* operation) { log_->Record(InterfaceName, operation); }

void RecordingAdsAdapter::Initialize() { Record("Initialize"); }
void RecordingAdsAdapter::HideBanner() { Record("HideBanner"); }
void RecordingAdsAdapter::ShowBanner() { Record("ShowBanner"); }
void RecordingAdsAdapter::ShowMRec() { Record("ShowMRec"); }
void RecordingAdsAdapter::HideMRec() { Record("HideMRec"); }
void RecordingAdsAdapter::ResetInterval() { Record("ResetInterval"); }

void RecordingAdsAdapter::ShowInter(Action closeAction) {
  Record("ShowInter");
  if (!ready_ || showing()) {
    // Nothing to show (or one ad already up): the request fails to display.
    if (closeAction) closeAction();
    return;
  }
  reward_ = nullptr;
  close_ = closeAction ? std::move(closeAction) : Action([] {});
}

void RecordingAdsAdapter::ShowReward(Action rewardAction, Action closeAction) {
  Record("ShowReward");
  if (!ready_ || showing()) {
    if (closeAction) closeAction();
    return;
  }
  reward_ = std::move(rewardAction);
  close_ = closeAction ? std::move(closeAction) : Action([] {});
}

bool RecordingAdsAdapter::GrantReward() {
  if (!showing() || !reward_) return false;
  Action reward = std::move(reward_);
  reward_ = nullptr;
  reward();
  return true;
}

bool RecordingAdsAdapter::Close() {
  if (!showing()) return false;
  Action close = std::move(close_);
  close_ = nullptr;
  reward_ = nullptr;
  close();
  return true;
}

}  // namespace trovik::runner
