/*
 * Logs each ads call that changes something and then forwards it to the wrapped adapter. With a
 * null inner_ the line is still written, and the callbacks given to ShowInter and ShowReward are
 * dropped without being run.
 */
#include "app/runner/recording_sdk_adapters.h"

#include <utility>

namespace trovik::runner {

// Dereferences log_ without a check, so the adapter must be built with a non-null log, whereas
// inner_ may be null.
void RecordingAdsAdapter::Record(const char* operation) { log_->Record(InterfaceName, operation); }

void RecordingAdsAdapter::Initialize() {
  Record("Initialize");
  if (inner_) inner_->Initialize();
}
void RecordingAdsAdapter::HideBanner() {
  Record("HideBanner");
  if (inner_) inner_->HideBanner();
}
void RecordingAdsAdapter::ShowBanner() {
  Record("ShowBanner");
  if (inner_) inner_->ShowBanner();
}
void RecordingAdsAdapter::ShowMRec() {
  Record("ShowMRec");
  if (inner_) inner_->ShowMRec();
}
void RecordingAdsAdapter::HideMRec() {
  Record("HideMRec");
  if (inner_) inner_->HideMRec();
}
void RecordingAdsAdapter::ResetInterval() {
  Record("ResetInterval");
  if (inner_) inner_->ResetInterval();
}
void RecordingAdsAdapter::ShowInter(Action closeAction) {
  Record("ShowInter");
  if (inner_) inner_->ShowInter(std::move(closeAction));
}
void RecordingAdsAdapter::ShowReward(Action rewardAction, Action closeAction) {
  Record("ShowReward");
  if (inner_) inner_->ShowReward(std::move(rewardAction), std::move(closeAction));
}

}  // namespace trovik::runner
