/*
 * Holds the run's consent record and turns it into one opt-in answer per provider id. The record's
 * slot stays empty until Initialize fills it: from the first consent tool, from a closed fallback
 * when that tool gives no result, or from a default when there is no tool. ReOpenCmpFlow replaces
 * the record and then has SetOpt push the new answers to the loaded initialisers.
 * SDKInitialize::ATPList has to be filled first, because the tool is asked about exactly those
 * ids.
 */
#include "sdk/privacy_manager.h"

#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/privacy_check_tool.h"
#include "sdk/sdk_assets.h"
#include "sdk/sdk_initialize.h"

namespace Veltmor::SDKManagement::Runtime {

namespace {

bool RunningOnApplePlatform() {
  auto* engine = trovik::Engine::Current();
  return engine && engine->device().platform() == trovik::platform::RuntimePlatform::IPhonePlayer;
}

bool DevelopmentBuild() {
  auto* engine = trovik::Engine::Current();
  return engine && engine->device().isDevelopmentBuild();
}

}  // namespace

bool PrivacyCheckTool::IsIOS() { return RunningOnApplePlatform(); }

// On Apple the per-vendor map is never read. Elsewhere a development build consults it even
// outside the consent region. An id missing from the map counts as refused: with {1301: true} for
// a consent-region user off Apple, 1301 gives true and 2822 gives false.
bool PrivacyManager::PrivacyData::IsOptIn(int atpID, bool developmentBuild) const {
  if (IsIos) return IsATTAuthorized;
  if (!IsGDPRUser && !developmentBuild) return true;
  auto it = AdditionalConsentStatus.find(atpID);
  return it != AdditionalConsentStatus.end() && it->second;
}

bool PrivacyManager::PrivacyData::IsOptIn(int atpID) const { return IsOptIn(atpID, DevelopmentBuild()); }

std::optional<PrivacyManager::PrivacyData>& PrivacyManager::playerPrivacyData() {
  static std::optional<PrivacyData> data;
  return data;
}

std::shared_ptr<PrivacyCheckTool>& PrivacyManager::checkTool() {
  static std::shared_ptr<PrivacyCheckTool> tool;
  return tool;
}

trovik::Task<void> PrivacyManager::Initialize() {
  auto tools = SdkAssets::LoadAll<PrivacyCheckTool>(SdkAssets::PrivacyPath);
  checkTool() = tools.empty() ? nullptr : tools.front();
  if (auto tool = checkTool()) {
    std::optional<PrivacyData> checked = co_await tool->CheckTarget(SDKInitialize::ATPList);
    if (checked) {
      playerPrivacyData() = std::move(*checked);
      co_return;
    }
    // A consent source that gives no answer leaves the user as in a
    // consent region with no consent: nothing is opted in by accident.
    trovik::debug::LogError("PrivacyCheckTool gave no consent record");
    // The region flag is what closes this record: off Apple, true sends IsOptIn to the empty map,
    // so each id gets false. With false here, a release build would opt every SDK in.
    playerPrivacyData() = PrivacyData(RunningOnApplePlatform(), true, false, {});
    co_return;
  }
  playerPrivacyData() = PrivacyData(RunningOnApplePlatform(), false, false, {});
}

trovik::Task<void> PrivacyManager::ReOpenCmpFlow() {
  auto tool = checkTool();
  if (!tool) co_return;
  std::optional<PrivacyData> reopened = co_await tool->LoadAndShowCmpFlow(SDKInitialize::ATPList);
  // Without a new answer the old record stays in force and no switch is touched.
  if (!reopened) co_return;
  playerPrivacyData() = std::move(*reopened);
  SetOpt();
}

void PrivacyManager::SetOpt() {
  for (const auto& initializer : SDKInitialize::SDKInitializers) {
    if (!initializer) continue;
    const bool optIn = IsOptIn(initializer->GetATPID());
    trovik::debug::Log(fmt::format("{0} Opt is {1}", initializer->name(), optIn ? "True" : "False"));
    // One initialiser that refuses must not leave the ones after it on the
    // consent they had before: the error is logged and the pass goes on.
    try {
      if (optIn)
        initializer->OptIn();
      else
        initializer->OptOut();
    } catch (const std::exception& e) {
      trovik::debug::LogError(fmt::format("{0} Opt failed: {1}", initializer->name(), e.what()));
    } catch (...) {
      trovik::debug::LogError(fmt::format("{0} Opt failed", initializer->name()));
    }
  }
}

bool PrivacyManager::IsOptIn(int atpID) {
  const auto& data = playerPrivacyData();
  return data && data->IsOptIn(atpID);
}

bool PrivacyManager::IsIos() { return playerPrivacyData() && playerPrivacyData()->IsIos; }
bool PrivacyManager::IsGDPRUser() { return playerPrivacyData() && playerPrivacyData()->IsGDPRUser; }
bool PrivacyManager::IsEUUser() { return IsGDPRUser(); }
bool PrivacyManager::IsCalifolniaUser() { return IsGDPRUser(); }
bool PrivacyManager::IsRequireOptCheck() { return IsGDPRUser(); }
bool PrivacyManager::IsRequireAtt() { return IsIos(); }

void PrivacyManager::Reset() {
  playerPrivacyData().reset();
  checkTool().reset();
}

}  // namespace Veltmor::SDKManagement::Runtime
