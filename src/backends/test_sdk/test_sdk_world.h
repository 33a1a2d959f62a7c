// What every test SDK shares: the engine it runs on, the options, the run's
// SDK call log, the event store, and the delivery of callbacks in a later
// frame. Owns the providers; the service registry holds aliasing pointers to
// them that keep the world alive as long as the engine may call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backends/test_sdk/test_ad_mediation_sdk.h"
#include "backends/test_sdk/test_analytics_sdks.h"
#include "backends/test_sdk/test_sdks.h"
#include "engine/life.h"

namespace trovik {
class Engine;
class Routine;
namespace events {
class EventStore;
struct StoredEvent;
}  // namespace events
}  // namespace trovik

namespace trovik::testsdk {

class TestSdkWorld {
 public:
  TestSdkWorld(TestSdkOptions options, std::shared_ptr<headless::SdkCallLog> calls);
  ~TestSdkWorld();
  TestSdkWorld(const TestSdkWorld&) = delete;
  TestSdkWorld& operator=(const TestSdkWorld&) = delete;

  void Attach(Engine& engine);
  Engine* engine() const { return engine_; }
  const TestSdkOptions& options() const { return options_; }
  TestSdkOptions& options() { return options_; }
  const Life& life() const { return life_; }
  // Start-up, loads and shows complete inside the call (no delays, no dialog).
  bool immediate() const { return options_.immediate; }
  // Turning immediate mode on also delivers at once every callback still
  // waiting for its delay (a direct start completes a start-up under way).
  void setImmediate(bool immediate);

  // The fault selected for an SDK, by its initialiser's or interface's name.
  SdkFault FaultFor(std::string_view initializer, std::string_view interfaceName) const;
  // Throws when `Throw` is selected for the SDK (the call fails as a broken SDK's would).
  void ThrowIfSelected(std::string_view initializer, std::string_view interfaceName, std::string_view call) const;

  // One "SDK <interface>.<operation> <args>" line of the run's call log.
  void Record(const char* interfaceName, const char* operation,
              nlohmann::json args = nlohmann::json::array()) const;
  // Writes an event to the event store (nothing when there is none).
  void Store(const events::StoredEvent& event) const;
  bool storing() const;

  // An SDK callback: after `seconds` of game time, in a later frame; inside
  // the call in immediate mode.
  void Deliver(float seconds, std::function<void()> callback);
  // Later work that immediate mode does not hurry (refreshes, retries).
  void After(float seconds, std::function<void()> callback);
  // Runs a routine owned by the world (ends when the world goes).
  void StartRoutine(Routine routine);
  // Game time in seconds (0 before Attach).
  double now() const;

  TestAdMediationSdk& mediation() { return mediation_; }
  TestProgressionAnalyticsSdk& progression() { return progression_; }
  TestAttributionSdk& attribution() { return attribution_; }
  TestAdRevenueAttributionSdk& adRevenue() { return adRevenue_; }
  TestAppAnalyticsSdk& appAnalytics() { return appAnalytics_; }
  TestSocialSdk& social() { return social_; }

 private:
  Life life_;  // first: routines of the world end before its members go
  TestSdkOptions options_;
  std::shared_ptr<headless::SdkCallLog> calls_;
  Engine* engine_ = nullptr;
  std::unique_ptr<events::EventStore> store_;
  std::vector<std::pair<float, std::function<void()>>> beforeAttach_;
  // Callbacks of Deliver still waiting for their delay, in order.
  struct PendingDelivery {
    std::function<void()> callback;
    bool done = false;
  };
  std::vector<std::shared_ptr<PendingDelivery>> pending_;
  TestAdMediationSdk mediation_;
  TestProgressionAnalyticsSdk progression_;
  TestAttributionSdk attribution_;
  TestAdRevenueAttributionSdk adRevenue_;
  TestAppAnalyticsSdk appAnalytics_;
  TestSocialSdk social_;
};

}  // namespace trovik::testsdk
