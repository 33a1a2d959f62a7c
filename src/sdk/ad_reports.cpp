/*
 * Builds and sends the ad reports, copying the mediation SDK's values into the form each receiver
 * takes. The SDKs are looked up at the moment of sending, and an absent one is passed over
 * silently. Revenue goes to the attribution SDK first and then to the facade's listeners.
 */
#include "sdk/ad_reports.h"

#include "platform/ad_revenue_attribution_sdk.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

void SendAdEvent(platform::AdAction action, platform::AdType adType, const std::string& adPlacement,
                 std::optional<long long> duration, std::optional<platform::AdError> noAdReason) {
  auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>();
  if (!sdk) return;
  platform::AdEvent event;
  event.action = action;
  event.adType = adType;
  event.adSdkName = kAdSdkName;
  event.adPlacement = adPlacement;
  // Both optionals are passed on as they are, so an event without a duration or reason stays unset
  // rather than becoming zero.
  event.duration = duration;
  event.noAdReason = noAdReason;
  sdk->NewAdEvent(event);
}

void SendAdRevenueReport(AdFormat format, const std::string& adUnitId, const platform::AdInfo& adInfo) {
  if (auto* sdk = SdkService<platform::AdRevenueAttributionSdk>()) {
    platform::AdRevenueReport report;
    report.source = platform::AdRevenueAttributionSdk::MediationRevenueSource;
    report.revenue = adInfo.revenue;
    report.currency = kRevenueCurrency;
    report.adRevenueNetwork = adInfo.networkName;
    report.adRevenueUnit = adInfo.adUnitId;
    report.adRevenuePlacement = adInfo.placement;
    sdk->TrackAdRevenue(report);
  }
  // Kept outside the block above so that listeners hear of the impression even without an
  // attribution SDK.
  MobileAdsManager::NotifyRevenuePaid(format, adUnitId, ToFacadeAdInfo(adInfo));
}

// Codes not listed fall to Undefined: 204 gives NoFill, -1009 gives Offline and 500 gives
// Undefined.
platform::AdError NoAdReasonForLoadError(int errorCode) {
  switch (errorCode) {
    case 204:
      return platform::AdError::NoFill;
    case -1000:  // network error
    case -1001:  // network time-out
    case -1009:  // no network
      return platform::AdError::Offline;
    default:
      return platform::AdError::Undefined;
  }
}

AdInfo ToFacadeAdInfo(const platform::AdInfo& adInfo) {
  AdInfo info;
  info.adUnitIdentifier = adInfo.adUnitId;
  info.adFormat = adInfo.adFormat;
  info.networkName = adInfo.networkName;
  info.placement = adInfo.placement;
  info.revenue = adInfo.revenue;
  return info;
}

}  // namespace Veltmor::SDKManagement::Runtime
