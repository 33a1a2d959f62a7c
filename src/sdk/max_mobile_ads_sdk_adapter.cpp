/*
 * Forwards each ads call to the unit that serves its format, moving the callbacks along and
 * keeping no state of its own beyond the ids and units. A call for an unset unit drops its
 * callbacks without running them, so a caller that depends on one asks for readiness first.
 */
#include "sdk/max_mobile_ads_sdk_adapter.h"

#include "sdk/max_inter.h"

namespace Veltmor::SDKManagement::Runtime {

void MaxMobileAdsSDKAdapter::Initialize() {
  if (_interAd) _interAd->Initialize(_iOSInterID, _androidInterID);
  if (_rewardAd) _rewardAd->Initialize(_iOSRewardID, _androidRewardID);
  if (_bannarAd) _bannarAd->Initialize(_iOSBannerID, _androidBannerID);
  if (_mRecAd) _mRecAd->Initialize(_iOSMRecID, _androidMRecID);
}

void MaxMobileAdsSDKAdapter::HideBanner() {
  if (_bannarAd) _bannarAd->Hide();
}

void MaxMobileAdsSDKAdapter::ShowBanner() {
  if (_bannarAd) _bannarAd->Show();
}

void MaxMobileAdsSDKAdapter::ShowMRec() {
  if (_mRecAd) _mRecAd->Show();
}

void MaxMobileAdsSDKAdapter::HideMRec() {
  if (_mRecAd) _mRecAd->Hide();
}

void MaxMobileAdsSDKAdapter::ShowInter(Action closeAction) {
  if (_interAd) _interAd->Show(std::move(closeAction));
}

void MaxMobileAdsSDKAdapter::ShowReward(Action rewardAction, Action closeAction) {
  if (_rewardAd) _rewardAd->Show(std::move(rewardAction), std::move(closeAction));
}

bool MaxMobileAdsSDKAdapter::IsReadyReward() { return _rewardAd && _rewardAd->Ready(); }

bool MaxMobileAdsSDKAdapter::IsReadyInter() { return _interAd && _interAd->Ready(); }

void MaxMobileAdsSDKAdapter::ResetInterval() {
  // The cast gives null for an unset unit as well as for another kind, so one test covers both.
  if (auto* interval = dynamic_cast<MaxIntervalInter*>(_interAd.get())) interval->ResetInterval();
}

}  // namespace Veltmor::SDKManagement::Runtime
