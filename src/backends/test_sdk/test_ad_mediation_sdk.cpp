/*
 * Simulates an ad mediation SDK inside the engine: consent, ad loads, displays and revenue run on
 * timings, fills and faults taken from the world's options, and results come back as events. Calls
 * are recorded, then change the Unit of their format; delayed work goes through the world's
 * Deliver, After or a routine. Such work carries a generation number, so a callback that has been
 * overtaken finds a newer number and does nothing. At most one full-screen ad exists at a time, in
 * fullScreen_. Attach must run before the overlay is used.
 */
#include "backends/test_sdk/test_ad_mediation_sdk.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "backends/event_store/stored_event.h"
#include "backends/test_sdk/test_sdk_world.h"
#include "engine/engine.h"
#include "engine/routine.h"

namespace trovik::testsdk {

using nlohmann::json;
using platform::AdErrorInfo;
using platform::AdInfo;

namespace {

constexpr const char* kRedacted = "***";
constexpr const char* kPlacement = "Default";

// Calls `step` once a frame for as long as it answers true.
Routine EveryFrameWhile(std::function<bool()> step) {
  while (step()) co_await NextFrame{};
}

// These labels go into AdInfo; the stored revenue event takes its name from FormatName instead.
const char* AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
  }
  return "";
}

// A code without a text of its own keeps its number in the message: 500 gives "Load failed (code
// 500)".
std::string LoadErrorMessage(int code) {
  switch (code) {
    case 204: return "No fill";
    case -1000: return "Network error";
    case -1001: return "Network timed out";
    case -1009: return "No network connection";
    default: return fmt::format("Load failed (code {})", code);
  }
}

// Views may load again while they hold an ad, and they schedule their own reloads. The full-screen
// formats do neither.
bool IsView(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::MRec; }

json ColorJson(platform::AdColor c) { return json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

TestAdMediationSdk::TestAdMediationSdk(TestSdkWorld& world) : world_(world) {
  unit(AdFormat::MRec).position = platform::AdViewPosition::TopLeft;
}

// --- start-up and consent -------------------------------------------------------------

void TestAdMediationSdk::Attach() {
  // Connects the overlay's buttons to this object. The world's engine must already exist, because
  // it is dereferenced when the overlay is built. The actions capture `this`, so the object has to
  // outlive their use.
  OverlayActions actions;
  actions.acceptAll = [this] { AnswerConsent({{kMediationVendorId, true}, {kAttributionVendorId, true}}); };
  actions.rejectAll = [this] { AnswerConsent({{kMediationVendorId, false}, {kAttributionVendorId, false}}); };
  actions.choose = [this] { overlay_.ShowVendorPage(toggles_); };
  actions.toggleVendor = [this](int id) {
    // A toggle changes only the pending choice; nothing is stored until the page is confirmed.
    toggles_[id] = !toggles_[id];
    overlay_.ShowVendorPage(toggles_);
  };
  actions.confirm = [this] { AnswerConsent(toggles_); };
  actions.closeInterstitial = [this] { CloseShown(); };
  actions.closeRewarded = [this] { CloseShown(); };
  actions.clickInterstitial = [this] { ClickShown(); };
  actions.clickRewarded = [this] { ClickShown(); };
  actions.clickBanner = [this] {
    // There is one banner unit, so the click is reported under the ad unit id requested last.
    const Unit& u = unit(AdFormat::Banner);
    events_.bannerClicked.Raise(u.state.adUnitId, InfoFor(AdFormat::Banner, u.state.adUnitId));
  };
  overlay_.Build(*world_.engine(), world_.life(), std::move(actions));
  // Answers given in the options are stored before initialization, so FinishInitialize finds them
  // and does not open the dialog.
  if (!world_.options().storedConsent.empty()) {
    StoreAnswers(world_.options().storedConsent);
    WriteGdprApplies();
  }
}

void TestAdMediationSdk::SetSdkKey(const std::string& sdkKey) {
  // A secret of the app's configuration: never written anywhere.
  world_.Record(InterfaceName, "SetSdkKey", json::array({kRedacted}));
  keyGiven_ = !sdkKey.empty();
}

void TestAdMediationSdk::InitializeSdk() {
  world_.Record(InterfaceName, "InitializeSdk");
  if (initialized_) {
    // A started SDK reports its configuration again.
    world_.Deliver(0, [this] { ReportInitialized(); });
    return;
  }
  // A repeated call during start-up adds nothing: the pending start reports for both.
  if (initializing_) return;
  initializing_ = true;
  // The silent fault leaves initializing_ set, so later calls return at the check above and no
  // initialized event follows.
  if (world_.FaultFor(fault_target::Max, InterfaceName) == SdkFault::Silent) return;
  world_.Deliver(world_.options().timings.initSeconds, [this] { FinishInitialize(); });
}

// The GDPR setting is written first, so it is in place before the dialog opens or the initialized
// event is raised. When consent has to be asked for, that event waits for the answer.
void TestAdMediationSdk::FinishInitialize() {
  WriteGdprApplies();
  // The dialog needs all three conditions: GDPR geography, no readable stored answers, and a world
  // that is not in immediate mode. An immediate world reports initialization without asking.
  const bool ask = world_.options().geography == platform::ConsentFlowUserGeography::Gdpr && !StoredAnswers() &&
                   !world_.immediate();
  if (ask)
    OpenConsentDialog([this] { ReportInitialized(); });
  else
    ReportInitialized();
}

void TestAdMediationSdk::ReportInitialized() {
  // The flags change before the event, so the configuration it carries, and one read by a handler,
  // already includes the geography.
  initialized_ = true;
  initializing_ = false;
  events_.sdkInitialized.Raise(GetConfiguration());
}

platform::AdMediationConfiguration TestAdMediationSdk::GetConfiguration() const {
  platform::AdMediationConfiguration c;
  // The geography is known once the SDK has started.
  if (initialized_) c.consentFlowUserGeography = world_.options().geography;
  return c;
}

// Reopens the consent dialog on request. `done` may be empty; it receives nullopt once the user
// has answered, or a message when the flow cannot run. Unlike start-up, stored answers do not
// prevent the dialog: they only preset its toggles.
void TestAdMediationSdk::ShowCmpForExistingUser(std::function<void(const std::optional<std::string>&)> done) {
  world_.Record(InterfaceName, "ShowCmpForExistingUser");
  // With the silent fault `done` is not called at all, so a caller waiting for it keeps waiting.
  if (world_.FaultFor(fault_target::Max, InterfaceName) == SdkFault::Silent) return;
  const auto report = [this, done](std::optional<std::string> error) {
    world_.Deliver(0, [done, error] {
      if (done) done(error);
    });
  };
  if (!initialized_) return report("the SDK has not been initialized");
  if (world_.options().geography != platform::ConsentFlowUserGeography::Gdpr)
    return report("the consent flow does not apply to this user");
  world_.Deliver(world_.options().timings.displaySeconds, [this, done] {
    OpenConsentDialog([done] {
      if (done) done(std::nullopt);
    });
  });
}

// Nullopt covers two cases: no readable answers are stored, or the provider is not listed in them.
// False means that it is listed without consent.
std::optional<bool> TestAdMediationSdk::GetAdditionalConsentStatus(int providerId) const {
  const auto answers = StoredAnswers();
  if (!answers) return std::nullopt;
  const auto it = answers->find(providerId);
  if (it == answers->end()) return std::nullopt;
  return it->second;
}

void TestAdMediationSdk::SetHasUserConsent(bool hasUserConsent) {
  world_.Record(InterfaceName, "SetHasUserConsent", json::array({hasUserConsent}));
  // The call is recorded before the fault can throw, and a throw leaves the previous value in
  // place.
  world_.ThrowIfSelected(fault_target::Max, InterfaceName, "SetHasUserConsent");
  hasUserConsent_ = hasUserConsent;
}

void TestAdMediationSdk::SetDoNotSell(bool doNotSell) {
  world_.Record(InterfaceName, "SetDoNotSell", json::array({doNotSell}));
  world_.ThrowIfSelected(fault_target::Max, InterfaceName, "SetDoNotSell");
  doNotSell_ = doNotSell;
}

// An empty map differs from nullopt: a readable string that lists no ids still counts as answered,
// and start-up does not ask again.
std::optional<std::map<int, bool>> TestAdMediationSdk::StoredAnswers() const {
  Engine* engine = world_.engine();
  if (!engine || !engine->settings().HasKey(kAdditionalConsentKey)) return std::nullopt;
  // An unreadable string counts as never answered: the user is asked again.
  return ParseAdditionalConsent(engine->settings().GetString(kAdditionalConsentKey));
}

// Replaces the whole stored string without merging, so ids missing from `answers` are lost. With 5
// accepted and 7 refused the setting becomes "2~5~dv.7".
void TestAdMediationSdk::StoreAnswers(const std::map<int, bool>& answers) {
  Engine* engine = world_.engine();
  if (!engine) return;
  engine->settings().SetString(kAdditionalConsentKey, FormatAdditionalConsent(answers));
  engine->settings().Save();
}

void TestAdMediationSdk::WriteGdprApplies() {
  Engine* engine = world_.engine();
  if (!engine) return;
  const bool applies = world_.options().geography == platform::ConsentFlowUserGeography::Gdpr;
  engine->settings().SetInt(kGdprAppliesKey, applies ? 1 : 0);
  engine->settings().Save();
}

void TestAdMediationSdk::OpenConsentDialog(std::function<void()> whenAnswered) {
  // Callers queue up: if the dialog is requested again while it is open, one answer releases both
  // callbacks.
  whenAnswered_.push_back(std::move(whenAnswered));
  toggles_ = {{kMediationVendorId, false}, {kAttributionVendorId, false}};
  // Stored answers override the refused defaults. Other providers' ids are carried along too, so
  // confirming the page writes them back, while accept all and reject all store just the two known
  // vendors.
  if (auto stored = StoredAnswers())
    for (const auto& [id, yes] : *stored) toggles_[id] = yes;
  overlay_.ShowConsentDialog();
}

// Returns false and stores nothing when the dialog is not open. Otherwise the answers are saved
// before the waiting callbacks are delivered, so those callbacks can read them.
bool TestAdMediationSdk::AnswerConsent(const std::map<int, bool>& answers) {
  if (!overlay_.consentDialogShown()) return false;
  StoreAnswers(answers);
  overlay_.HideConsentDialog();
  // The list is taken out first, so a callback that opens the dialog again joins a fresh list. The
  // clear is needed because a moved-from vector has no guaranteed contents.
  auto waiting = std::move(whenAnswered_);
  whenAnswered_.clear();
  for (auto& callback : waiting) world_.Deliver(0, std::move(callback));
  return true;
}

ConsentState TestAdMediationSdk::consentState() const {
  ConsentState s;
  s.dialogShown = overlay_.consentDialogShown();
  s.gdprApplies = world_.options().geography == platform::ConsentFlowUserGeography::Gdpr;
  if (Engine* engine = world_.engine()) {
    // Once written, the setting wins over the geography from the options, which serves only until
    // then.
    if (engine->settings().HasKey(kGdprAppliesKey)) s.gdprApplies = engine->settings().GetInt(kGdprAppliesKey) == 1;
    if (engine->settings().HasKey(kAdditionalConsentKey))
      s.additionalConsent = engine->settings().GetString(kAdditionalConsentKey);
  }
  // An unreadable consent string still shows in additionalConsent, while `answers` keeps its
  // default.
  if (auto answers = StoredAnswers()) s.answers = *answers;
  return s;
}

// --- loads ------------------------------------------------------------------------------------

float TestAdMediationSdk::LoadSeconds(const TestSdkTimings& t, AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return t.bannerLoadSeconds;
    case AdFormat::MRec: return t.mrecLoadSeconds;
    case AdFormat::Interstitial: return t.interstitialLoadSeconds;
    case AdFormat::Rewarded: return t.rewardedLoadSeconds;
  }
  return 1;
}

// The first rule that applies wins: a SetAdFill override, then the SetAdsReady switch, then the
// options, then a fill. After SetAdsReady(false), a fill override for banners lets banners load
// while the other formats still fail with kNoFillCode.
AdFill TestAdMediationSdk::FillFor(AdFormat format) const {
  if (auto it = fillOverrides_.find(format); it != fillOverrides_.end()) return it->second;
  if (adsReady_) return *adsReady_ ? AdFill::Fill() : AdFill::Error(kNoFillCode);
  const auto& fills = world_.options().adFill;
  auto it = fills.find(format);
  return it == fills.end() ? AdFill::Fill() : it->second;
}

AdInfo TestAdMediationSdk::InfoFor(AdFormat format, const std::string& adUnitId, double revenue) const {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.adFormat = AdFormatLabel(format);
  info.networkName = NetworkName;
  info.placement = kPlacement;
  info.revenue = revenue;
  return info;
}

void TestAdMediationSdk::RequestLoad(AdFormat format, const std::string& adUnitId) {
  Unit& u = unit(format);
  // The id is replaced before the early returns, so a load already under way completes under the
  // id requested last.
  u.state.adUnitId = adUnitId;
  if (u.state.loading) return;
  if (!IsView(format) && u.state.loaded) return;  // it keeps the ad it holds
  u.state.loading = true;
  // The number ties the callback to this load. If it is 3 and SetAdsReady(true) raises the counter
  // to 4, the delayed CompleteLoad(format, 3) is ignored.
  const unsigned generation = ++u.loadGeneration;
  world_.Deliver(LoadSeconds(world_.options().timings, format),
                 [this, format, generation] { CompleteLoad(format, generation); });
}

void TestAdMediationSdk::CompleteLoad(AdFormat format, unsigned generation) {
  Unit& u = unit(format);
  if (generation != u.loadGeneration || !u.state.loading) return;
  u.state.loading = false;
  // The outcome is decided when the load completes, not when it is requested, so a fill changed
  // during the wait already applies.
  const AdFill fill = FillFor(format);
  if (fill.fills()) {
    u.state.loaded = true;
    ++u.state.loads;
    RaiseLoaded(format);
    return;
  }
  // A view keeps showing the ad it had; a full-screen ad has none.
  if (!IsView(format)) u.state.loaded = false;
  RaiseLoadFailed(format, AdErrorInfo{*fill.errorCode, LoadErrorMessage(*fill.errorCode)});
}

void TestAdMediationSdk::RaiseLoaded(AdFormat format) {
  Unit& u = unit(format);
  // A copy, because a handler may request another load, which rewrites the unit's id while the
  // event is still being raised.
  const std::string id = u.state.adUnitId;
  switch (format) {
    case AdFormat::Banner: events_.bannerLoaded.Raise(id, InfoFor(format, id)); break;
    case AdFormat::MRec: break;  // the SDK has no MREC load channel
    case AdFormat::Interstitial: events_.interstitialLoaded.Raise(id, InfoFor(format, id)); break;
    case AdFormat::Rewarded: events_.rewardedLoaded.Raise(id, InfoFor(format, id)); break;
  }
  // Only views go on by themselves: each success schedules the next refresh. A full-screen ad
  // waits for the caller to load again.
  if (IsView(format)) {
    RedrawView(format);
    ScheduleViewReload(format, world_.options().timings.bannerRefreshSeconds);
  }
}

void TestAdMediationSdk::RaiseLoadFailed(AdFormat format, const AdErrorInfo& error) {
  Unit& u = unit(format);
  // The error is stored before the event is raised, so a handler that reads the ad state already
  // sees it.
  u.state.lastError = error.code;
  u.state.lastErrorMessage = error.message;
  ++u.state.failures;
  const std::string id = u.state.adUnitId;
  switch (format) {
    case AdFormat::Banner: events_.bannerLoadFailed.Raise(id, error); break;
    case AdFormat::MRec: break;  // failures of the MREC view are not reported
    case AdFormat::Interstitial: events_.interstitialLoadFailed.Raise(id, error); break;
    case AdFormat::Rewarded: events_.rewardedLoadFailed.Raise(id, error); break;
  }
  if (IsView(format)) {
    RedrawView(format);
    ScheduleViewReload(format, world_.options().timings.bannerRetrySeconds);
  }
}

// A view loads anew by itself: a refresh while it is shown, or a retry after a failure.
void TestAdMediationSdk::ScheduleViewReload(AdFormat format, float seconds) {
  // Zero or a negative interval turns automatic reloading off; written this way, the test also
  // rejects NaN.
  if (!(seconds > 0)) return;
  // Scheduling again makes older timers stale, which keeps one live reload per view: a refresh set
  // after a success replaces a pending retry.
  const unsigned generation = ++unit(format).refreshGeneration;
  world_.After(seconds, [this, format, generation, seconds] {
    Unit& u = unit(format);
    if (generation != u.refreshGeneration) return;
    // A hidden view holding an ad waits until it is shown again.
    if (u.state.loaded && !u.state.showing) return ScheduleViewReload(format, seconds);
    // Completing this load, with or without an ad, schedules the next one through RaiseLoaded or
    // RaiseLoadFailed.
    RequestLoad(format, u.state.adUnitId);
  });
}

// Switches every format between filling and no fill, and applies the change at once to units
// already in use. Per-format overrides are cleared, so a later SetAdFill takes precedence again.
// Turning ads off raises no load-failed event by itself; that comes with the next load that
// completes.
void TestAdMediationSdk::SetAdsReady(bool ready) {
  adsReady_ = ready;
  fillOverrides_.clear();
  for (AdFormat format : kAdFormats) {
    Unit& u = unit(format);
    // A view counts as in use once it is created, a full-screen format once an ad unit id has been
    // requested. Others are skipped, as they have no id to report.
    const bool known = IsView(format) ? u.state.created : !u.state.adUnitId.empty();
    if (!known) continue;
    if (!ready) {
      // Held ads expire; loads now fail with no fill.
      u.state.loaded = false;
      if (IsView(format)) RedrawView(format);
      continue;
    }
    // A unit holding an ad needs no second loaded event, and the format now on screen is not
    // refilled during its own display.
    if (u.state.loaded || (fullScreen_ && fullScreen_->format == format)) continue;
    // Whatever was loading or waiting to retry completes now.
    ++u.loadGeneration;
    u.state.loading = false;
    u.state.loaded = true;
    ++u.state.loads;
    RaiseLoaded(format);
  }
}

// Takes effect at the next load that completes; an ad already held stays.
void TestAdMediationSdk::SetAdFill(AdFormat format, AdFill fill) { fillOverrides_[format] = fill; }

// --- banner and MREC --------------------------------------------------------------------------

void TestAdMediationSdk::RedrawView(AdFormat format) {
  // Passes the view's full state each time, so callers change the unit first and then redraw.
  // Full-screen formats are ignored.
  const Unit& u = unit(format);
  if (format == AdFormat::Banner)
    overlay_.SetBanner(u.state.showing, u.state.loaded, u.position, u.background);
  else if (format == AdFormat::MRec)
    overlay_.SetMRec(u.state.showing, u.state.loaded, u.position);
}

// Creating does not show the banner; ShowBanner does. Calling it again moves the view and requests
// another load.
void TestAdMediationSdk::CreateBanner(const std::string& adUnitId, platform::AdViewPosition position) {
  world_.Record(InterfaceName, "CreateBanner", json::array({adUnitId, static_cast<int>(position)}));
  Unit& u = unit(AdFormat::Banner);
  u.state.created = true;
  u.position = position;
  RedrawView(AdFormat::Banner);
  RequestLoad(AdFormat::Banner, adUnitId);
}

void TestAdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, platform::AdColor color) {
  world_.Record(InterfaceName, "SetBannerBackgroundColor", json::array({adUnitId, ColorJson(color)}));
  // The colour is kept in the unit, so it may be set before the banner is created.
  unit(AdFormat::Banner).background = color;
  RedrawView(AdFormat::Banner);
}

// The id is only recorded here: each format has a single unit, and that unit is shown whatever id
// is passed.
void TestAdMediationSdk::ShowBanner(const std::string& adUnitId) {
  world_.Record(InterfaceName, "ShowBanner", json::array({adUnitId}));
  Unit& u = unit(AdFormat::Banner);
  if (!u.state.created) return;  // the SDK ignores a view it never made
  u.state.showing = true;
  RedrawView(AdFormat::Banner);
}

void TestAdMediationSdk::HideBanner(const std::string& adUnitId) {
  world_.Record(InterfaceName, "HideBanner", json::array({adUnitId}));
  // Hiding keeps the loaded ad, so showing the banner again needs no new load.
  unit(AdFormat::Banner).state.showing = false;
  RedrawView(AdFormat::Banner);
}

// Works like the banner, but its loads raise no event: the result can be seen only in the ad state
// and on the overlay.
void TestAdMediationSdk::CreateMRec(const std::string& adUnitId, platform::AdViewPosition position) {
  world_.Record(InterfaceName, "CreateMRec", json::array({adUnitId, static_cast<int>(position)}));
  Unit& u = unit(AdFormat::MRec);
  u.state.created = true;
  u.position = position;
  RedrawView(AdFormat::MRec);
  RequestLoad(AdFormat::MRec, adUnitId);
}

void TestAdMediationSdk::ShowMRec(const std::string& adUnitId) {
  world_.Record(InterfaceName, "ShowMRec", json::array({adUnitId}));
  Unit& u = unit(AdFormat::MRec);
  if (!u.state.created) return;
  u.state.showing = true;
  RedrawView(AdFormat::MRec);
}

void TestAdMediationSdk::HideMRec(const std::string& adUnitId) {
  world_.Record(InterfaceName, "HideMRec", json::array({adUnitId}));
  unit(AdFormat::MRec).state.showing = false;
  RedrawView(AdFormat::MRec);
}

// --- interstitial and rewarded ----------------------------------------------------------------

void TestAdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
  world_.Record(InterfaceName, "LoadInterstitial", json::array({adUnitId}));
  RequestLoad(AdFormat::Interstitial, adUnitId);
}

// The id must match the one requested last, so an ad held under one id is not ready for another.
bool TestAdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  const Unit& u = unit(AdFormat::Interstitial);
  return u.state.loaded && u.state.adUnitId == adUnitId;
}

void TestAdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
  world_.Record(InterfaceName, "ShowInterstitial", json::array({adUnitId}));
  ShowFullScreen(AdFormat::Interstitial, adUnitId);
}

void TestAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
  world_.Record(InterfaceName, "LoadRewardedAd", json::array({adUnitId}));
  RequestLoad(AdFormat::Rewarded, adUnitId);
}

bool TestAdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  const Unit& u = unit(AdFormat::Rewarded);
  return u.state.loaded && u.state.adUnitId == adUnitId;
}

void TestAdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
  world_.Record(InterfaceName, "ShowRewardedAd", json::array({adUnitId}));
  ShowFullScreen(AdFormat::Rewarded, adUnitId);
}

// Starts a full-screen display or reports why it cannot. A refusal because another ad is on screen
// leaves the loaded ad available; the configured display failure comes after the ad is used up, so
// the caller must load again.
void TestAdMediationSdk::ShowFullScreen(AdFormat format, const std::string& adUnitId) {
  Unit& u = unit(format);
  if (fullScreen_) return FailDisplay(format, adUnitId, kNotReadyDisplayCode, "Another ad is being shown");
  if (!u.state.loaded || u.state.adUnitId != adUnitId)
    return FailDisplay(format, adUnitId, kNotReadyDisplayCode, "No ad is loaded");
  u.state.loaded = false;  // an ad is shown once
  if (world_.options().displayFailure.contains(format))
    return FailDisplay(format, adUnitId, kDisplayFailedCode, "The ad failed to display");

  u.state.showing = true;
  ++u.state.impressions;
  // The close button timer, the countdown and the displayed event all check this number, so
  // leftovers from a closed ad cannot act on the next one.
  const unsigned generation = ++showGeneration_;
  Showing s;
  s.format = format;
  s.adUnitId = adUnitId;
  s.generation = generation;
  // Only the rewarded countdown reads the end time; an interstitial stays until it is closed.
  s.endsAt = world_.now() + world_.options().timings.rewardedSeconds;
  fullScreen_ = s;
  if (format == AdFormat::Interstitial) {
    overlay_.ShowInterstitial();
    world_.After(world_.options().timings.interstitialCloseDelaySeconds, [this, generation] {
      if (fullScreen_ && fullScreen_->generation == generation) overlay_.ShowInterstitialClose();
    });
  } else {
    overlay_.ShowRewarded(static_cast<int>(std::ceil(world_.options().timings.rewardedSeconds)));
    world_.StartRoutine(EveryFrameWhile([this, generation] {
      if (!fullScreen_ || fullScreen_->generation != generation) return false;
      TickRewarded();
      // Checked again after the tick, because granting the reward raises events whose handlers may
      // close this ad or show another.
      return fullScreen_ && fullScreen_->generation == generation && !fullScreen_->rewardGranted;
    }));
  }
  // Closing the ad or granting the reward may raise the displayed event earlier; the `displayed`
  // flag then turns this delivery into a no-op.
  world_.Deliver(world_.options().timings.displaySeconds,
                 [this, format, generation] { RaiseDisplayed(format, generation); });
}

void TestAdMediationSdk::FailDisplay(AdFormat format, const std::string& adUnitId, int code,
                                     const std::string& message) {
  Unit& u = unit(format);
  // The error can be read at once, while the event follows after the display delay. The count of
  // failures is left alone, as it covers loads.
  u.state.lastError = code;
  u.state.lastErrorMessage = message;
  world_.Deliver(world_.options().timings.displaySeconds, [this, format, adUnitId, code, message] {
    const AdErrorInfo error{code, message};
    const AdInfo info = InfoFor(format, adUnitId);
    if (format == AdFormat::Interstitial)
      events_.interstitialDisplayFailed.Raise(adUnitId, error, info);
    else
      events_.rewardedDisplayFailed.Raise(adUnitId, error, info);
  });
}

void TestAdMediationSdk::RaiseDisplayed(AdFormat format, unsigned generation) {
  if (!fullScreen_ || fullScreen_->generation != generation || fullScreen_->displayed) return;
  fullScreen_->displayed = true;
  // Copied because a handler may close the ad, which resets fullScreen_; the revenue below still
  // needs the id.
  const std::string id = fullScreen_->adUnitId;
  if (format == AdFormat::Interstitial)
    events_.interstitialDisplayed.Raise(id, InfoFor(format, id));
  else
    events_.rewardedDisplayed.Raise(id, InfoFor(format, id));
  const auto& revenue = world_.options().impressionRevenue;
  // A format without an entry in impressionRevenue is displayed without a revenue event.
  if (auto it = revenue.find(format); it != revenue.end()) RaiseRevenue(format, id, it->second);
}

void TestAdMediationSdk::TickRewarded() {
  if (!fullScreen_ || fullScreen_->format != AdFormat::Rewarded || fullScreen_->rewardGranted) return;
  const double left = fullScreen_->endsAt - world_.now();
  if (left <= 0) return GrantReward();
  // Rounded up, so 4.2 seconds left shows 5, and the countdown does not reach 0 before the reward
  // is due.
  overlay_.SetRewardedCountdown(static_cast<int>(std::ceil(left)), false);
}

void TestAdMediationSdk::GrantReward() {
  if (!fullScreen_ || fullScreen_->format != AdFormat::Rewarded || fullScreen_->rewardGranted) return;
  // The video plays only once it is on screen.
  if (!fullScreen_->displayed) RaiseDisplayed(AdFormat::Rewarded, fullScreen_->generation);
  // A handler of the displayed event may have closed the ad, and then there is no reward to give.
  if (!fullScreen_) return;
  // Set before the event, so a handler that calls FinishRewardedAd gets false. The ad stays on
  // screen until it is closed.
  fullScreen_->rewardGranted = true;
  overlay_.SetRewardedCountdown(0, true);
  const std::string id = fullScreen_->adUnitId;
  events_.rewardedReceivedReward.Raise(id, platform::AdReward{"Reward", 1}, InfoFor(AdFormat::Rewarded, id));
}

// Grants the reward without waiting for the countdown. False means that no rewarded ad is on
// screen or that its reward has already been given.
bool TestAdMediationSdk::FinishRewardedAd() {
  if (!fullScreen_ || fullScreen_->format != AdFormat::Rewarded || fullScreen_->rewardGranted) return false;
  GrantReward();
  return true;
}

// Ends the current display, whatever its format. A rewarded ad closed before its countdown ends
// raises the hidden event without a reward.
void TestAdMediationSdk::CloseShown() {
  if (!fullScreen_) return;
  // An ad is closed only after it was on screen: its displayed event comes first.
  if (!fullScreen_->displayed) RaiseDisplayed(fullScreen_->format, fullScreen_->generation);
  if (!fullScreen_) return;
  // The display is copied and cleared, and the overlay hidden, before the hidden event is raised.
  // A handler can therefore show the next ad straight away; with another order it would be refused
  // or its overlay hidden.
  const Showing shown = *fullScreen_;
  fullScreen_.reset();
  unit(shown.format).state.showing = false;
  const AdInfo info = InfoFor(shown.format, shown.adUnitId);
  if (shown.format == AdFormat::Interstitial) {
    overlay_.HideInterstitial();
    events_.interstitialHidden.Raise(shown.adUnitId, info);
  } else {
    overlay_.HideRewarded();
    events_.rewardedHidden.Raise(shown.adUnitId, info);
  }
}

bool TestAdMediationSdk::CloseFullScreenAd() {
  if (!fullScreen_) return false;
  CloseShown();
  return true;
}

// A click raises its event and changes nothing else: the ad stays open and its countdown runs on.
void TestAdMediationSdk::ClickShown() {
  if (!fullScreen_) return;
  const std::string id = fullScreen_->adUnitId;
  if (fullScreen_->format == AdFormat::Interstitial)
    events_.interstitialClicked.Raise(id, InfoFor(AdFormat::Interstitial, id));
  else
    events_.rewardedClicked.Raise(id, InfoFor(AdFormat::Rewarded, id));
}

// --- revenue ---------------------------------------------------------------------------------------

void TestAdMediationSdk::ReportPaidImpression(AdFormat format, double revenue) {
  // Does not require an ad on screen; the impression is booked to the id requested last for the
  // format.
  RaiseRevenue(format, unit(format).state.adUnitId, revenue);
}

// Stores the revenue in the event store before raising the format's event, so a handler that looks
// there can find it. The amount goes into `value`; the JSON fields hold only the ad unit, network
// and placement.
void TestAdMediationSdk::RaiseRevenue(AdFormat format, const std::string& adUnitId, double revenue) {
  const AdInfo info = InfoFor(format, adUnitId, revenue);
  events::StoredEvent e;
  e.sdk = events::sdk::AdRevenue;
  e.kind = events::kind::Revenue;
  e.name = FormatName(format);
  e.value = revenue;
  e.fields = json{{"adUnitId", adUnitId}, {"network", info.networkName}, {"placement", info.placement}}.dump();
  world_.Store(e);
  switch (format) {
    case AdFormat::Banner: events_.bannerRevenuePaid.Raise(adUnitId, info); break;
    case AdFormat::MRec: events_.mrecRevenuePaid.Raise(adUnitId, info); break;
    case AdFormat::Interstitial: events_.interstitialRevenuePaid.Raise(adUnitId, info); break;
    case AdFormat::Rewarded: events_.rewardedRevenuePaid.Raise(adUnitId, info); break;
  }
}

// --- views for the handle --------------------------------------------------------------------------

AdFormatState TestAdMediationSdk::adState(AdFormat format) const { return unit(format).state; }

TestSdkDebugState TestAdMediationSdk::debugState() const {
  TestSdkDebugState d;
  d.initialized = initialized_;
  // Taken straight from the options, so it is filled in even before initialization, unlike in
  // GetConfiguration.
  d.geography = world_.options().geography;
  d.consent = consentState();
  for (AdFormat format : kAdFormats) d.ads[format] = adState(format);
  return d;
}

}  // namespace trovik::testsdk
