// An analytics provider for the analytics facade that keeps what the game
// reports, in order: "Start 3", "Complete RandomStage_1", "Design ViewHint:Stage007".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics_sdk_adapter.h"

namespace trovik::test {

// Each progress and design call becomes one line of text appended to `events`, so a test can
// compare the order of the game's reports with a plain list. Custom dimensions are accepted and
// dropped. Remote configs never become ready, and a lookup returns nothing or the default the
// caller passed. Designs() reads the same list back by the prefix that DesignEvent writes.
class RecordingAnalytics : public Veltmor::SDKManagement::Runtime::AnalyticsSDKAdapter {
 public:
  std::vector<std::string> events;

  // The names of the design events alone.
  std::vector<std::string> Designs() const {
    std::vector<std::string> names;
    // Searching from position 0 backwards can only match at the start, so this is a prefix test:
    // "Design ViewHint:Stage007" gives "ViewHint:Stage007", while "Start Design 1" is left out.
    for (const auto& e : events)
      if (e.rfind(kDesign, 0) == 0) names.push_back(e.substr(kDesign.size()));
    return names;
  }

  void StartEvent(int n) override { events.push_back("Start " + std::to_string(n)); }
  void FailedEvent(int n) override { events.push_back("Failed " + std::to_string(n)); }
  void CompleteEvent(int n) override { events.push_back("Complete " + std::to_string(n)); }
  void DesignEvent(const std::string& name) override { events.push_back(kDesign + name); }
  void StartEvent(const std::string& name) override { events.push_back("Start " + name); }
  void FailedEvent(const std::string& name) override { events.push_back("Failed " + name); }
  void CompleteEvent(const std::string& name) override { events.push_back("Complete " + name); }
  void SetCustomDimension01(const std::string&) override {}
  void SetCustomDimension02(const std::string&) override {}
  void SetCustomDimension03(const std::string&) override {}
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&) override { return {}; }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&, const std::string& d) override {
    return d;
  }
  bool IsRemoteConfigsReady() override { return false; }
  std::optional<std::string> GetRemoteConfigsContentAsString() override { return {}; }

 private:
  inline static const std::string kDesign = "Design ";
};

}  // namespace trovik::test
