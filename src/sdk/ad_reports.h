// The two reports every ad unit sends: the ad event to the
// progression-analytics SDK and, for each paid impression, the ad-revenue
// report to the first attribution SDK (also passed on to the ads facade's
// revenue listeners, which keep the game's running revenue total).
#pragma once

#include <optional>
#include <string>

#include "platform/ad_mediation_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "sdk/mobile_ads_manager.h"

namespace Veltmor::SDKManagement::Runtime {

// The ad SDK name every ad event carries: the mediation SDK's short name.
inline constexpr const char* kAdSdkName = "mediation";
inline constexpr const char* kRevenueCurrency = "USD";

// Sends one ad event; skipped when the progression-analytics SDK is absent.
void SendAdEvent(trovik::platform::AdAction action, trovik::platform::AdType adType, const std::string& adPlacement,
                 std::optional<long long> duration = std::nullopt,
                 std::optional<trovik::platform::AdError> noAdReason = std::nullopt);

// Reports a paid impression of `format` to the attribution SDK (when present)
// and to the ads facade's revenue listeners.
void SendAdRevenueReport(AdFormat format, const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);

// The no-ad reason of a failed load, from the mediation SDK's error code.
trovik::platform::AdError NoAdReasonForLoadError(int errorCode);

// The facade's view of what the SDK reports about an ad.
AdInfo ToFacadeAdInfo(const trovik::platform::AdInfo& adInfo);

}  // namespace Veltmor::SDKManagement::Runtime
