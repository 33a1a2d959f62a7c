/*
 * Turns the SDK's callback answers about consent into tasks that can be awaited. Each request
 * makes its own shared slot, hands it to an SDK callback and polls it in AwaitSlot until it is
 * filled or the time runs out. The callbacks hold the slot strongly and the tool weakly, so an
 * answer that comes after the wait has ended still has a place to go. The tool must be owned by a
 * shared_ptr: otherwise weak_from_this is empty and no slot is ever filled.
 */
#include "sdk/max_privacy_check_tool.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/log.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;
using PrivacyData = PrivacyManager::PrivacyData;

// One call's result, filled by an SDK callback and read at each poll.
struct MaxPrivacyCheckTool::Slot {
  std::optional<PrivacyData> result;
};

namespace {

// Keeps the first of each repeated id, so {7, 3, 7} becomes {7, 3} and the SDK is asked once per
// id.
std::vector<int> DistinctInOrder(const std::vector<int>& ids) {
  std::vector<int> distinct;
  for (int id : ids)
    if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
  return distinct;
}

}  // namespace

PrivacyData MaxPrivacyCheckTool::GetPrivacyData(const platform::AdMediationConfiguration& configuration,
                                                const std::vector<int>& atpIDList) {
  std::map<int, bool> status;
  for (int id : DistinctInOrder(atpIDList)) status.emplace(id, GetAdditionalConsentStatus(id));
  const bool gdpr = configuration.consentFlowUserGeography == platform::ConsentFlowUserGeography::Gdpr;
  return PrivacyData(IsIOS(), gdpr, false, std::move(status));
}

PrivacyData MaxPrivacyCheckTool::OptedOutData(const std::vector<int>& atpIDList) {
  std::map<int, bool> status;
  // emplace ignores a key already present, so repeated ids need no filtering here.
  for (int id : atpIDList) status.emplace(id, false);
  return PrivacyData(IsIOS(), true, false, std::move(status));
}

bool MaxPrivacyCheckTool::GetAdditionalConsentStatus(int atpID) {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  if (!sdk) return false;
  const std::optional<bool> answer = sdk->GetAdditionalConsentStatus(atpID);
  return answer.value_or(false);
}

trovik::Task<PrivacyData> MaxPrivacyCheckTool::CheckTarget(std::vector<int> atpIDList) {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  // Without the SDK there is no consent source: the record of a run without one.
  if (!sdk) co_return PrivacyData(IsIOS(), false, false, {});
  auto slot = std::make_shared<Slot>();
  // The handler stays registered for the run: it only ever fills this call's slot.
  std::weak_ptr<MaxPrivacyCheckTool> weak = weak_from_this();
  sdk->events().sdkInitialized.Add([weak, slot, atpIDList](const platform::AdMediationConfiguration& configuration) {
    if (auto self = weak.lock()) slot->result = self->GetPrivacyData(configuration, atpIDList);
  });
  // The key and the start come after the subscription, so an answer raised during the start itself
  // still reaches the slot.
  sdk->SetSdkKey(_sdkKey);
  sdk->InitializeSdk();
  std::optional<PrivacyData> data = co_await AwaitSlot(slot, atpIDList, "CheckTarget");
  if (!data) co_return std::nullopt;
  co_return std::move(*data);
}

trovik::Task<PrivacyData> MaxPrivacyCheckTool::LoadAndShowCmpFlow(std::vector<int> atpIDList) {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  // Nothing to re-open: the current consent stays.
  if (!sdk) co_return std::nullopt;
  auto slot = std::make_shared<Slot>();
  std::weak_ptr<MaxPrivacyCheckTool> weak = weak_from_this();
  // The flow's error is ignored: whatever the configuration then says counts.
  sdk->ShowCmpForExistingUser([weak, slot, atpIDList](const std::optional<std::string>&) {
    auto self = weak.lock();
    // The service is looked up again because the flow may end much later. If it or the tool is
    // gone by then, the slot stays empty and the wait ends by its time limit.
    auto* current = SdkService<platform::AdMediationSdk>();
    if (self && current) slot->result = self->GetPrivacyData(current->GetConfiguration(), atpIDList);
  });
  std::optional<PrivacyData> data = co_await AwaitSlot(slot, atpIDList, "LoadAndShowCmpFlow");
  if (!data) co_return std::nullopt;
  co_return std::move(*data);
}

trovik::Task<PrivacyData> MaxPrivacyCheckTool::AwaitSlot(std::shared_ptr<Slot> slot, std::vector<int> atpIDList,
                                                         const char* what) {
  const float limit = _consentTimeoutSeconds;
  const double started = SdkClockSeconds();
  // The slot is tested before the clock, so an answer that arrives during the last sleep still
  // wins over the limit, and one already present returns without waiting. With a limit of 60 s and
  // polls 0.1 s apart, giving up comes at the first poll at or after 60 s.
  while (!slot->result) {
    if (SdkClockSeconds() - started >= limit) {
      trovik::debug::LogError(fmt::format(
          "MaxPrivacyCheckTool.{0}: no consent answer from the ad-mediation SDK within {1} s; continuing opted out",
          what, limit));
      co_return OptedOutData(atpIDList);
    }
    co_await trovik::WaitSeconds{PollSeconds};
  }
  // Moving out is fine because the slot belongs to this one request and is not read again.
  co_return std::move(*slot->result);
}

}  // namespace Veltmor::SDKManagement::Runtime
