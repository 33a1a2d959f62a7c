// The first attribution SDK: it is started by creating its configured object,
// takes a partner data-sharing setting from the user's consent, and receives
// the app's ad-revenue reports. Reached through
// engine.service<AdRevenueAttributionSdk>(); absent means skip.
#pragma once

#include <string>

namespace trovik::platform {

// One paid impression, as the ad units report it.
struct AdRevenueReport {
  std::string source;  // the SDK's constant for revenue from the ad-mediation SDK
  double revenue = 0;
  std::string currency = "USD";
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  std::string adRevenuePlacement;
};

class AdRevenueAttributionSdk {
 public:
  virtual ~AdRevenueAttributionSdk() = default;
  // The SDK's constant naming revenue that comes from the ad-mediation SDK.
  static constexpr const char* MediationRevenueSource = "ad_mediation_sdk";
  // Creates the SDK's configured object, which starts it.
  virtual void Start() = 0;
  virtual void SetPartnerDataSharing(bool enabled) = 0;
  virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace trovik::platform
