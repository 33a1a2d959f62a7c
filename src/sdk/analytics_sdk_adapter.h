// What an analytics provider must offer the analytics facade. A provider's
// adapter is an authored asset found at start-up and bound to the facade.
#pragma once

#include <optional>
#include <string>

namespace Veltmor::SDKManagement::Runtime {

class AnalyticsSDKAdapter {
 public:
  virtual ~AnalyticsSDKAdapter() = default;
  virtual void StartEvent(int stageNo) = 0;
  virtual void FailedEvent(int stageNo) = 0;
  virtual void CompleteEvent(int stageNo) = 0;
  virtual void DesignEvent(const std::string& name) = 0;
  virtual void StartEvent(const std::string& name) = 0;
  virtual void FailedEvent(const std::string& name) = 0;
  virtual void CompleteEvent(const std::string& name) = 0;
  virtual void SetCustomDimension01(const std::string& customDimension) = 0;
  virtual void SetCustomDimension02(const std::string& customDimension) = 0;
  virtual void SetCustomDimension03(const std::string& customDimension) = 0;
  virtual std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) = 0;
  virtual std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                                   const std::string& defaultValue) = 0;
  virtual bool IsRemoteConfigsReady() = 0;
  virtual std::optional<std::string> GetRemoteConfigsContentAsString() = 0;
};

}  // namespace Veltmor::SDKManagement::Runtime
