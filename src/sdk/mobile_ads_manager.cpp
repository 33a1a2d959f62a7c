/*
 * Forwards static ads calls to the one bound adapter and passes revenue notices to the listeners
 * of the matching ad format. The adapter and the listeners live in function-local statics, created
 * on first use, and are independent: SetAction replaces the adapter and keeps the listeners, while
 * Reset drops both. With no adapter bound, readiness is false and shows drop their callbacks
 * unrun.
 */
#include "sdk/mobile_ads_manager.h"

namespace Veltmor::SDKManagement::Runtime {

std::shared_ptr<MobileAdsSDKAdapter>& MobileAdsManager::adapter() {
  static std::shared_ptr<MobileAdsSDKAdapter> bound;
  return bound;
}

std::array<std::vector<MobileAdsManager::RevenuePaidListener>, kAdFormatCount>& MobileAdsManager::revenueListeners() {
  static std::array<std::vector<RevenuePaidListener>, kAdFormatCount> listeners;
  return listeners;
}

void MobileAdsManager::SetAction(std::shared_ptr<MobileAdsSDKAdapter> mobileAdsSdk) {
  // The adapter's units start loading before the first facade call can reach them.
  if (mobileAdsSdk) mobileAdsSdk->Initialize();
  // Passing null unbinds the current adapter. Until this line the previous one stays bound, even
  // while the new one initialises.
  adapter() = std::move(mobileAdsSdk);
}

void MobileAdsManager::ShowBanner() {
  // The local copy keeps the adapter alive through the call, even if something inside it rebinds
  // or resets the facade.
  if (auto a = adapter()) a->ShowBanner();
}

void MobileAdsManager::HideBanner() {
  if (auto a = adapter()) a->HideBanner();
}

void MobileAdsManager::ShowMRec() {
  if (auto a = adapter()) a->ShowMRec();
}

void MobileAdsManager::HideMRec() {
  if (auto a = adapter()) a->HideMRec();
}

void MobileAdsManager::ShowInter(Action closeAction) {
  if (auto a = adapter()) a->ShowInter(std::move(closeAction));
}

void MobileAdsManager::ShowReward(Action rewardAction, Action closeAction) {
  if (auto a = adapter()) a->ShowReward(std::move(rewardAction), std::move(closeAction));
}

bool MobileAdsManager::IsReadyInter() {
  auto a = adapter();
  return a && a->IsReadyInter();
}

bool MobileAdsManager::IsReadyReward() {
  auto a = adapter();
  return a && a->IsReadyReward();
}

void MobileAdsManager::ResetInterval() {
  if (auto a = adapter()) a->ResetInterval();
}

void MobileAdsManager::AddRevenuePaidListener(AdFormat format, RevenuePaidListener listener) {
  const auto i = static_cast<std::size_t>(format);
  // Empty listeners are refused here so that NotifyRevenuePaid can call each one untested.
  if (i >= kAdFormatCount || !listener) return;
  revenueListeners()[i].push_back(std::move(listener));
}

void MobileAdsManager::NotifyRevenuePaid(AdFormat format, const std::string& adUnitID, const AdInfo& adInfo) {
  const auto i = static_cast<std::size_t>(format);
  if (i >= kAdFormatCount) return;
  // A listener may register another; run the ones present now.
  const auto listeners = revenueListeners()[i];
  // A listener added during this loop first hears the next notice, and a Reset during it does not
  // cut the round short.
  for (const auto& listener : listeners) listener(adUnitID, adInfo);
}

std::size_t MobileAdsManager::RevenuePaidListenerCount(AdFormat format) {
  const auto i = static_cast<std::size_t>(format);
  return i < kAdFormatCount ? revenueListeners()[i].size() : 0;
}

void MobileAdsManager::Reset() {
  adapter().reset();
  for (auto& list : revenueListeners()) list.clear();
}

}  // namespace Veltmor::SDKManagement::Runtime
