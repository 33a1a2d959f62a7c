// The consent source for the mediation SDK: starts the SDK, which runs its
// consent-management flow (its own dialogs, for the users it applies to), and
// reads back the user's region and each provider's additional consent.
//
// Both waits for the SDK are bounded by _consentTimeoutSeconds: an SDK that
// never answers must not hold the start-up scene (or a re-opened flow) for
// ever. The bound includes a person reading the dialog, hence its length.
// When it is reached, the user counts as opted out of everything for the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_mediation_sdk.h"
#include "sdk/privacy_check_tool.h"

namespace Veltmor::SDKManagement::Runtime {

class MaxPrivacyCheckTool : public PrivacyCheckTool, public std::enable_shared_from_this<MaxPrivacyCheckTool> {
 public:
  static constexpr float PollSeconds = 0.1f;
  static constexpr float DefaultConsentTimeoutSeconds = 60.0f;

  // Authored. The SDK key is a secret of the app's configuration: never logged.
  std::string _sdkKey;
  float _consentTimeoutSeconds = DefaultConsentTimeoutSeconds;

  trovik::Task<PrivacyManager::PrivacyData> CheckTarget(std::vector<int> atpIDList) override;
  trovik::Task<PrivacyManager::PrivacyData> LoadAndShowCmpFlow(std::vector<int> atpIDList) override;
  // True only when the SDK holds an answer for the provider and it is granted.
  bool GetAdditionalConsentStatus(int atpID) override;

  // The record for `configuration`: one map entry per distinct id of
  // `atpIDList`, in order of first occurrence.
  PrivacyManager::PrivacyData GetPrivacyData(const trovik::platform::AdMediationConfiguration& configuration,
                                             const std::vector<int>& atpIDList);

  // What a wait that ran out leaves: a consent-region user who consented to
  // no provider.
  static PrivacyManager::PrivacyData OptedOutData(const std::vector<int>& atpIDList);

 private:
  struct Slot;
  trovik::Task<PrivacyManager::PrivacyData> AwaitSlot(std::shared_ptr<Slot> slot, std::vector<int> atpIDList,
                                                      const char* what);
};

}  // namespace Veltmor::SDKManagement::Runtime
