// The analytics adapter for the progression-analytics SDK: stage numbers
// become the progression "stage{n}", names pass unchanged, design events carry
// no value. Without the SDK every call is skipped and queries answer as an
// SDK with no remote configuration would.
#pragma once

#include "sdk/analytics_sdk_adapter.h"

namespace Veltmor::SDKManagement::Runtime {

class GameAnalyticsSDKAdapter : public AnalyticsSDKAdapter {
 public:
  void StartEvent(int stageNo) override;
  void FailedEvent(int stageNo) override;
  void CompleteEvent(int stageNo) override;
  void DesignEvent(const std::string& name) override;
  void StartEvent(const std::string& name) override;
  void FailedEvent(const std::string& name) override;
  void CompleteEvent(const std::string& name) override;
  void SetCustomDimension01(const std::string& customDimension) override;
  void SetCustomDimension02(const std::string& customDimension) override;
  void SetCustomDimension03(const std::string& customDimension) override;
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) override;
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                           const std::string& defaultValue) override;
  bool IsRemoteConfigsReady() override;
  std::optional<std::string> GetRemoteConfigsContentAsString() override;

  // "stage7" for 7: plain decimal, no leading zeros.
  static std::string StageProgression(int stageNo);
};

}  // namespace Veltmor::SDKManagement::Runtime
