/*
 * Passes each analytics call to the bound adapters and holds actions that must wait for one. Both
 * lists are static, so the whole program shares them. SetAction binds an adapter and then runs
 * what WhenBound stored. An event sent while no adapter is bound is dropped, not queued, so a
 * caller that needs it delivered goes through WhenBound. Remote config is read from the last
 * adapter bound.
 */
#include "sdk/analytics_manager.h"

namespace Veltmor::SDKManagement::Runtime {

std::vector<std::shared_ptr<AnalyticsSDKAdapter>>& AnalyticsManager::adapters() {
  static std::vector<std::shared_ptr<AnalyticsSDKAdapter>> list;
  return list;
}

std::vector<std::function<void()>>& AnalyticsManager::pending() {
  static std::vector<std::function<void()>> list;
  return list;
}

void AnalyticsManager::SetAction(std::shared_ptr<AnalyticsSDKAdapter> analyticsSDKAdapter) {
  if (!analyticsSDKAdapter) return;
  // Added before the waiting actions run, so that their events reach it.
  adapters().push_back(std::move(analyticsSDKAdapter));
  std::vector<std::function<void()>> actions;
  // Taking the list out first lets an action call WhenBound or SetAction without disturbing this
  // loop, and runs each action once.
  actions.swap(pending());
  for (auto& a : actions) a();
}

void AnalyticsManager::WhenBound(std::function<void()> action) {
  if (IsBound())
    action();
  else
    pending().push_back(std::move(action));
}

void AnalyticsManager::Reset() {
  adapters().clear();
  pending().clear();
}

// Loops over a copy, so an adapter that binds another or calls Reset during an event cannot
// invalidate the iteration, and the copied pointers keep the adapters alive.
#define TROVIK_FAN_OUT(call)                    \
  do {                                          \
    auto list = adapters();                     \
    for (auto& adapter : list) adapter->call;   \
  } while (false)

void AnalyticsManager::DesignEvent(const std::string& name) { TROVIK_FAN_OUT(DesignEvent(name)); }
void AnalyticsManager::StartEvent(int stageNum) { TROVIK_FAN_OUT(StartEvent(stageNum)); }
void AnalyticsManager::StartEvent(const std::string& name) { TROVIK_FAN_OUT(StartEvent(name)); }
void AnalyticsManager::FailedEvent(int stageNum) { TROVIK_FAN_OUT(FailedEvent(stageNum)); }
void AnalyticsManager::FailedEvent(const std::string& name) { TROVIK_FAN_OUT(FailedEvent(name)); }
void AnalyticsManager::CompleteEvent(int stageNum) { TROVIK_FAN_OUT(CompleteEvent(stageNum)); }
void AnalyticsManager::CompleteEvent(const std::string& name) { TROVIK_FAN_OUT(CompleteEvent(name)); }
void AnalyticsManager::SetCustomDimension01(const std::string& d) { TROVIK_FAN_OUT(SetCustomDimension01(d)); }
void AnalyticsManager::SetCustomDimension02(const std::string& d) { TROVIK_FAN_OUT(SetCustomDimension02(d)); }
void AnalyticsManager::SetCustomDimension03(const std::string& d) { TROVIK_FAN_OUT(SetCustomDimension03(d)); }

#undef TROVIK_FAN_OUT

std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key) {
  if (adapters().empty()) return std::nullopt;
  return adapters().back()->GetRemoteConfigsValueAsString(key);
}

std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key,
                                                                           const std::string& defaultValue) {
  // The default goes to the adapter only; with none bound the result is empty, not defaultValue.
  if (adapters().empty()) return std::nullopt;
  return adapters().back()->GetRemoteConfigsValueAsString(key, defaultValue);
}

bool AnalyticsManager::IsRemoteConfigsReady() {
  // The empty test must come first, since back() on an empty vector is undefined.
  return !adapters().empty() && adapters().back()->IsRemoteConfigsReady();
}

std::optional<std::string> AnalyticsManager::GetRemoteConfigsContentAsString() {
  if (adapters().empty()) return std::nullopt;
  return adapters().back()->GetRemoteConfigsContentAsString();
}

}  // namespace Veltmor::SDKManagement::Runtime
