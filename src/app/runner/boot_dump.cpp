// The start-up and app-wide state: the offline banner, sound, the consent
// record and the SDK start-up scene's progress.
#include "app/runner/runner_session.h"
#include "engine/node.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_load_scene_manager.h"
#include "shell/connection_test.h"
#include "shell/game_manager.h"

namespace trovik::runner {

namespace {

namespace sdk = Veltmor::SDKManagement::Runtime;

// Gives null while there is no privacy data, which a reader can tell from a record whose flags are
// all false.
RunnerSession::StateJson PrivacyJson() {
  const auto& data = sdk::PrivacyManager::Data();
  if (!data) return nullptr;
  RunnerSession::StateJson consent = RunnerSession::StateJson::object();
  // JSON object keys are strings, so the numeric ids are converted.
  for (const auto& [id, granted] : data->AdditionalConsentStatus) consent[std::to_string(id)] = granted;
  return {{"isIos", data->IsIos},
          {"isGDPRUser", data->IsGDPRUser},
          {"isATTAuthorized", data->IsATTAuthorized},
          {"additionalConsent", std::move(consent)}};
}

}  // namespace

void AddBootDumpSections(RunnerSession& session) {
  // The section captures nothing and looks up each instance when a dump is made, so it shows the
  // state of that moment and holds no pointer between dumps.
  session.AddDumpSection([](RunnerSession&, RunnerSession::StateJson& j) {
    const auto* banner = TrovikEditor::ConnectionTest::Instance();
    // Without a banner this is false, while the text below becomes null.
    j["offlineBanner"] = banner && banner->shown();
    const Node* label = banner ? banner->text.get() : nullptr;
    // The banner, its text node and the node's text can each be missing, and each is tested before
    // use.
    j["offlineBannerText"] = label && label->text() ? RunnerSession::StateJson(label->text()->text)
                                                    : RunnerSession::StateJson(nullptr);
    auto* gm = TrovikEditor::GameManager::Instance();
    // The save data is read only once the manager is initialized; until then null means "not
    // known", as opposed to sound switched off.
    j["soundEnabled"] = gm && gm->isInitialized() ? RunnerSession::StateJson(gm->GetSaveData().IsSoundEnabled())
                                                  : RunnerSession::StateJson(nullptr);
    j["privacy"] = PrivacyJson();
    j["facades"] = {{"ads", sdk::MobileAdsManager::IsBound()}, {"analytics", sdk::AnalyticsManager::IsBound()}};
    // Null outside the start-up scene, so every dump has the same members.
    if (const auto* boot = sdk::SDKLoadSceneManager::Instance())
      j["sdkLoad"] = {{"loadTime", boot->loadTime()}, {"finished", boot->finished()}};
    else
      j["sdkLoad"] = nullptr;
  });
}

}  // namespace trovik::runner
