// A consent source: an authored asset that runs a consent-management flow and
// reports the user's region and per-vendor consent.
#pragma once

#include <vector>

#include "engine/task.h"
#include "sdk/privacy_manager.h"

namespace Veltmor::SDKManagement::Runtime {

class PrivacyCheckTool {
 public:
  virtual ~PrivacyCheckTool() = default;
  // At start-up: the consent for the given provider ids.
  virtual trovik::Task<PrivacyManager::PrivacyData> CheckTarget(std::vector<int> atpIDList) = 0;
  // When the user re-opens the consent flow: the new consent.
  virtual trovik::Task<PrivacyManager::PrivacyData> LoadAndShowCmpFlow(std::vector<int> atpIDList) = 0;
  virtual bool GetAdditionalConsentStatus(int atpID) = 0;

  // True only on the Apple mobile platform.
  static bool IsIOS();
};

}  // namespace Veltmor::SDKManagement::Runtime
