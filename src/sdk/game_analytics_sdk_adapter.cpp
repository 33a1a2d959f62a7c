/*
 * Forwards analytics calls to the progression-analytics SDK. The start, complete and fail events,
 * by number or by name, meet in Progression, and both forms of the remote value query meet in
 * RemoteValue. The adapter holds no state: each call looks the SDK up again and does nothing, or
 * gives a fallback answer, when there is none.
 */
#include "sdk/game_analytics_sdk_adapter.h"

#include <fmt/format.h>

#include "platform/progression_analytics_sdk.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

namespace {

// The pointer is not stored, so callers have to test it for null on each use.
platform::ProgressionAnalyticsSdk* Sdk() { return SdkService<platform::ProgressionAnalyticsSdk>(); }

void Progression(platform::ProgressionStatus status, const std::string& progression) {
  if (auto* sdk = Sdk()) sdk->NewProgressionEvent(status, progression);
}

// Without the SDK the caller's own default comes back, or no value if none was given.
std::optional<std::string> RemoteValue(const std::string& key, const std::optional<std::string>& defaultValue) {
  auto* sdk = Sdk();
  return sdk ? sdk->GetRemoteConfigsValueAsString(key, defaultValue) : defaultValue;
}

}  // namespace

// The sign is kept and no range is checked: 0 gives "stage0" and -1 gives "stage-1".
std::string GameAnalyticsSDKAdapter::StageProgression(int stageNo) { return fmt::format("stage{0}", stageNo); }

void GameAnalyticsSDKAdapter::StartEvent(int stageNo) {
  Progression(platform::ProgressionStatus::Start, StageProgression(stageNo));
}
void GameAnalyticsSDKAdapter::CompleteEvent(int stageNo) {
  Progression(platform::ProgressionStatus::Complete, StageProgression(stageNo));
}
void GameAnalyticsSDKAdapter::FailedEvent(int stageNo) {
  Progression(platform::ProgressionStatus::Fail, StageProgression(stageNo));
}
// A name is not marked as such, so "stage7" and the number 7 report the same progression.
void GameAnalyticsSDKAdapter::StartEvent(const std::string& name) {
  Progression(platform::ProgressionStatus::Start, name);
}
void GameAnalyticsSDKAdapter::CompleteEvent(const std::string& name) {
  Progression(platform::ProgressionStatus::Complete, name);
}
void GameAnalyticsSDKAdapter::FailedEvent(const std::string& name) {
  Progression(platform::ProgressionStatus::Fail, name);
}

void GameAnalyticsSDKAdapter::DesignEvent(const std::string& name) {
  if (auto* sdk = Sdk()) sdk->NewDesignEvent(name);
}

void GameAnalyticsSDKAdapter::SetCustomDimension01(const std::string& d) {
  if (auto* sdk = Sdk()) sdk->SetCustomDimension01(d);
}
void GameAnalyticsSDKAdapter::SetCustomDimension02(const std::string& d) {
  if (auto* sdk = Sdk()) sdk->SetCustomDimension02(d);
}
void GameAnalyticsSDKAdapter::SetCustomDimension03(const std::string& d) {
  if (auto* sdk = Sdk()) sdk->SetCustomDimension03(d);
}

// The empty optional tells the SDK that there is no default, which an empty string would not.
std::optional<std::string> GameAnalyticsSDKAdapter::GetRemoteConfigsValueAsString(const std::string& key) {
  return RemoteValue(key, std::nullopt);
}

std::optional<std::string> GameAnalyticsSDKAdapter::GetRemoteConfigsValueAsString(const std::string& key,
                                                                                  const std::string& defaultValue) {
  return RemoteValue(key, defaultValue);
}

// A missing SDK answers false, the same as one whose configuration is not ready.
bool GameAnalyticsSDKAdapter::IsRemoteConfigsReady() {
  auto* sdk = Sdk();
  return sdk && sdk->IsRemoteConfigsReady();
}

std::optional<std::string> GameAnalyticsSDKAdapter::GetRemoteConfigsContentAsString() {
  auto* sdk = Sdk();
  return sdk ? sdk->GetRemoteConfigsContentAsString() : std::nullopt;
}

}  // namespace Veltmor::SDKManagement::Runtime
