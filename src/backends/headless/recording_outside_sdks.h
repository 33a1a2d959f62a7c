// Headless stand-ins for the outside SDKs the stage flow calls directly: each
// call is written to an SdkCallLog as interface name, operation and arguments.
// The log must outlive the recorders.
#pragma once

#include <string>

#include "backends/headless/sdk_call_log.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"

namespace trovik::headless {

class RecordingProgressionAnalyticsSdk : public platform::ProgressionAnalyticsSdk {
 public:
  static constexpr const char* InterfaceName = "ProgressionAnalyticsSdk";
  explicit RecordingProgressionAnalyticsSdk(SdkCallLog& log) : log_(log) {}
  void NewDesignEvent(const std::string& eventId) override;

 private:
  SdkCallLog& log_;
};

class RecordingAttributionSdk : public platform::AttributionSdk {
 public:
  static constexpr const char* InterfaceName = "AttributionSdk";
  explicit RecordingAttributionSdk(SdkCallLog& log) : log_(log) {}
  void SendEvent(const std::string& eventName) override;

 private:
  SdkCallLog& log_;
};

}  // namespace trovik::headless
