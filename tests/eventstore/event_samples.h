// Events as the SDK providers store them, for the event store's tests.
#pragma once

#include <string>

#include "backends/event_store/stored_event.h"

namespace trovik::test {

// Leaves stage and session unset; the caller or the store supplies them.
inline events::StoredEvent Progression(const std::string& name, int status) {
  events::StoredEvent e;
  e.sdk = events::sdk::ProgressionAnalytics;
  e.kind = events::kind::Progression;
  e.name = name;
  e.status = status;
  return e;
}

// Everything a design event says is in its name, so no status or value is set.
inline events::StoredEvent Design(const std::string& name) {
  events::StoredEvent e;
  e.sdk = events::sdk::ProgressionAnalytics;
  e.kind = events::kind::Design;
  e.name = name;
  return e;
}

// Passing another SDK name gives the same impression as a second receiver would report it. Only
// the amount and the SDK vary between samples.
inline events::StoredEvent Revenue(double amount, const std::string& sdkName = events::sdk::AdRevenue) {
  events::StoredEvent e;
  e.sdk = sdkName;
  e.kind = events::kind::Revenue;
  e.name = "interstitial";
  e.value = amount;
  e.fields = R"({"adUnitId":"inter-1","network":"TestNetwork","placement":"Interstitial"})";
  return e;
}

}  // namespace trovik::test
