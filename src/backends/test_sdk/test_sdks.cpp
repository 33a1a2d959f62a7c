/*
 * Gives tests and the host one handle on the test SDKs. It owns the shared world, registers each
 * provider as a service and passes control calls on, mostly to the mediation SDK, which holds the
 * consent and ad state. InstallTestSdks creates and registers everything, but Attach is a separate
 * step that supplies the engine, and delayed callbacks wait for it. The rest turns a debug
 * snapshot into readable lines.
 */
#include "backends/test_sdk/test_sdks.h"

#include <fmt/format.h>

#include "backends/test_sdk/test_sdk_world.h"
#include "engine/service_registry.h"

namespace trovik::testsdk {

namespace {

// Unknown leaves the switch by break and shares the final return with values outside the enum.
const char* GeographyText(platform::ConsentFlowUserGeography g) {
  switch (g) {
    case platform::ConsentFlowUserGeography::Gdpr: return "consent region (1)";
    case platform::ConsentFlowUserGeography::Other: return "elsewhere (2)";
    case platform::ConsentFlowUserGeography::Unknown: break;
  }
  return "unknown (0)";
}

// Describes one ad unit. For full-screen formats the first true flag wins, in the order showing,
// loaded, loading. Banners and MRECs need two facts, what they hold and whether they are visible,
// so a created, loaded but hidden banner without a unit id starts as "banner -: holds an ad,
// hidden".
std::string UnitLine(AdFormat format, const AdFormatState& s) {
  std::string state = s.showing ? "showing" : s.loaded ? "loaded" : s.loading ? "loading" : "not loaded";
  if (format == AdFormat::Banner || format == AdFormat::MRec) {
    if (!s.created) state = "not created";
    else state = fmt::format("{}, {}", s.loaded ? "holds an ad" : s.loading ? "loading" : "no ad",
                             s.showing ? "shown" : "hidden");
  }
  std::string line = fmt::format("{} {}: {}; loads {}, failures {}, impressions {}", FormatName(format),
                                 s.adUnitId.empty() ? "-" : s.adUnitId, state, s.loads, s.failures, s.impressions);
  if (s.lastError) line += fmt::format("; last error {} {}", *s.lastError, s.lastErrorMessage);
  return line;
}

}  // namespace

std::vector<std::string> TestSdkDebugState::Lines() const {
  std::vector<std::string> lines;
  lines.push_back(fmt::format("Ad mediation: {}, geography {}", initialized ? "initialized" : "not initialized",
                              GeographyText(geography)));
  std::string answers;
  // Each answer brings its own leading space, so 7 accepted and 9 refused gives " 7=yes 9=no", and
  // no answers leave no gap in the line.
  for (const auto& [id, yes] : consent.answers) answers += fmt::format(" {}={}", id, yes ? "yes" : "no");
  lines.push_back(fmt::format("Consent: gdprApplies {}, AC {}{}{}", consent.gdprApplies ? 1 : 0,
                              consent.additionalConsent.value_or("none"), answers,
                              consent.dialogShown ? " (dialog shown)" : ""));
  for (const auto& [format, state] : ads) lines.push_back(UnitLine(format, state));
  return lines;
}

TestSdks::TestSdks(TestSdkOptions options, std::shared_ptr<headless::SdkCallLog> calls)
    : world_(std::make_shared<TestSdkWorld>(std::move(options), std::move(calls))) {}

TestSdks::~TestSdks() = default;

void TestSdks::Provide(ServiceRegistry& outside) {
  // Each pointer shares the world's ownership, so an SDK stays usable for as
  // long as the engine can call it.
  TestSdkWorld* w = world_.get();
  // The aliasing constructor makes a pointer to the member that counts as an owner of the whole
  // world. The registry can therefore outlast this TestSdks object; a separate owner for the
  // member would try to delete part of the world.
  outside.Provide<platform::AdMediationSdk>(std::shared_ptr<platform::AdMediationSdk>(world_, &w->mediation()));
  outside.Provide<platform::ProgressionAnalyticsSdk>(
      std::shared_ptr<platform::ProgressionAnalyticsSdk>(world_, &w->progression()));
  outside.Provide<platform::AttributionSdk>(std::shared_ptr<platform::AttributionSdk>(world_, &w->attribution()));
  outside.Provide<platform::AdRevenueAttributionSdk>(
      std::shared_ptr<platform::AdRevenueAttributionSdk>(world_, &w->adRevenue()));
  outside.Provide<platform::AppAnalyticsSdk>(std::shared_ptr<platform::AppAnalyticsSdk>(world_, &w->appAnalytics()));
  outside.Provide<platform::SocialSdk>(std::shared_ptr<platform::SocialSdk>(world_, &w->social()));
}

void TestSdks::Attach(Engine& engine) { world_->Attach(engine); }

bool TestSdks::consentDialogShown() const { return world_->mediation().consentDialogShown(); }

bool TestSdks::AcceptAllConsent() {
  // Answers for both vendors explicitly, whatever the dialog's toggles currently say.
  return world_->mediation().AnswerConsent({{kMediationVendorId, true}, {kAttributionVendorId, true}});
}

bool TestSdks::RejectAllConsent() {
  return world_->mediation().AnswerConsent({{kMediationVendorId, false}, {kAttributionVendorId, false}});
}

// Answers with the dialog's current toggles, overridden by the given ones. With toggles A and B
// both on and an answer of B off, the result is A on and B off. Returns false without answering
// when no dialog is shown.
bool TestSdks::ChooseConsent(const std::map<int, bool>& answers) {
  auto& mediation = world_->mediation();
  if (!mediation.consentDialogShown()) return false;
  auto merged = mediation.consentToggles();
  // An id without a toggle is added, not ignored.
  for (const auto& [id, yes] : answers) merged[id] = yes;
  return mediation.AnswerConsent(merged);
}

void TestSdks::SetAdsReady(bool ready) { world_->mediation().SetAdsReady(ready); }
void TestSdks::SetAdFill(AdFormat format, AdFill fill) { world_->mediation().SetAdFill(format, fill); }
bool TestSdks::CloseFullScreenAd() { return world_->mediation().CloseFullScreenAd(); }
bool TestSdks::FinishRewardedAd() { return world_->mediation().FinishRewardedAd(); }
void TestSdks::ReportPaidImpression(AdFormat format, double revenue) {
  world_->mediation().ReportPaidImpression(format, revenue);
}
AdFormatState TestSdks::adState(AdFormat format) const { return world_->mediation().adState(format); }
bool TestSdks::fullScreenAdShowing() const { return world_->mediation().fullScreenAdShowing(); }

// Callbacks already waiting for their delay run inside this call when the mode is turned on.
void TestSdks::SetImmediate(bool immediate) { world_->setImmediate(immediate); }
bool TestSdks::immediate() const { return world_->immediate(); }
TestSdkDebugState TestSdks::debugState() const { return world_->mediation().debugState(); }
ConsentState TestSdks::consentState() const { return world_->mediation().consentState(); }
const TestSdkOptions& TestSdks::options() const { return world_->options(); }

// Registers the SDKs before any engine is attached. The caller keeps the returned handle to call
// Attach and to steer the SDKs; the registry's pointers keep only the world alive, not this
// handle.
std::shared_ptr<TestSdks> InstallTestSdks(ServiceRegistry& outside, TestSdkOptions options,
                                          std::shared_ptr<headless::SdkCallLog> calls) {
  auto sdks = std::make_shared<TestSdks>(std::move(options), std::move(calls));
  sdks->Provide(outside);
  return sdks;
}

}  // namespace trovik::testsdk
