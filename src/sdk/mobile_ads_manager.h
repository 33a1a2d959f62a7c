// The one entry point through which the game shows ads. It knows no provider:
// an adapter is bound at start-up and every call is forwarded to it. Until
// then (and with no adapter at all) shows and hides do nothing, readiness is
// false, and the callbacks handed to ShowInter and ShowReward never run.
//
// The facade also carries the ad-revenue notifications: whoever shows the ads
// reports each paid impression here, per ad format, and the listeners
// registered for that format hear of it. Listeners stay for the process.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/mobile_ads_sdk_adapter.h"

namespace Veltmor::SDKManagement::Runtime {

enum class AdFormat { Interstitial = 0, Banner = 1, Rewarded = 2, MRec = 3 };
inline constexpr int kAdFormatCount = 4;

// What the ad-mediation SDK reports about a paid impression.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // -1 when the network did not report it
};

class MobileAdsManager {
 public:
  using RevenuePaidListener = std::function<void(const std::string& adUnitID, const AdInfo& adInfo)>;

  // Initialises the adapter, then forwards every call to it, replacing any
  // earlier binding. A null adapter unbinds.
  static void SetAction(std::shared_ptr<MobileAdsSDKAdapter> mobileAdsSdk);
  static bool IsBound() { return adapter() != nullptr; }

  static void ShowBanner();
  static void HideBanner();
  static void ShowMRec();
  static void HideMRec();
  // Callers ask IsReadyInter first: showing does not check readiness.
  static void ShowInter(Action closeAction);
  static void ShowReward(Action rewardAction, Action closeAction);
  static bool IsReadyInter();
  static bool IsReadyReward();
  static void ResetInterval();

  // --- ad revenue -------------------------------------------------------------------
  static void AddRevenuePaidListener(AdFormat format, RevenuePaidListener listener);
  // Called for every paid impression of `format`; runs that format's
  // listeners in registration order.
  static void NotifyRevenuePaid(AdFormat format, const std::string& adUnitID, const AdInfo& adInfo);
  static std::size_t RevenuePaidListenerCount(AdFormat format);

  // Back to the unbound state of a fresh process, listeners dropped (tests).
  static void Reset();

 private:
  static std::shared_ptr<MobileAdsSDKAdapter>& adapter();
  static std::array<std::vector<RevenuePaidListener>, kAdFormatCount>& revenueListeners();
};

}  // namespace Veltmor::SDKManagement::Runtime
