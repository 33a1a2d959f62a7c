// The one entry point for analytics. It knows no provider: adapters are bound at
// start-up, and every call goes to every bound adapter in binding order. Calls
// made while nothing is bound are dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics_sdk_adapter.h"

namespace Veltmor::SDKManagement::Runtime {

class AnalyticsManager {
 public:
  // Appends the adapter to every chain (binding the same adapter twice sends
  // every event twice). Runs the pending WhenBound actions.
  static void SetAction(std::shared_ptr<AnalyticsSDKAdapter> analyticsSDKAdapter);
  static bool IsBound() { return !adapters().empty(); }

  // Runs `action` once the facade is bound: at once if it already is. This is
  // how start-up work that happens before the SDKs are ready (the first-open
  // event) reaches analytics instead of being dropped.
  static void WhenBound(std::function<void()> action);

  static void DesignEvent(const std::string& name);
  static void StartEvent(int stageNum);
  static void StartEvent(const std::string& name);
  static void FailedEvent(int stageNum);
  static void FailedEvent(const std::string& name);
  static void CompleteEvent(int stageNum);
  static void CompleteEvent(const std::string& name);
  static void SetCustomDimension01(const std::string& customDimension);
  static void SetCustomDimension02(const std::string& customDimension);
  static void SetCustomDimension03(const std::string& customDimension);
  // The answer of the adapter bound last; absent or false when unbound.
  static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key);
  static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                                   const std::string& defaultValue);
  static bool IsRemoteConfigsReady();
  static std::optional<std::string> GetRemoteConfigsContentAsString();

  // Back to the unbound state of a fresh process (tests, a developer reset).
  static void Reset();

 private:
  static std::vector<std::shared_ptr<AnalyticsSDKAdapter>>& adapters();
  static std::vector<std::function<void()>>& pending();
};

}  // namespace Veltmor::SDKManagement::Runtime
