/*
 * Starts six outside SDKs and maps one opt-in flag onto each one's own switches. The SDK is
 * fetched through SdkService at each use, and a null result means there is nothing to do.
 * Initialize either sets the switches directly or leaves that to a callback from the SDK;
 * PrivacyManager::SetOpt can call the same OptIn and OptOut again later. The two starts with a
 * time limit share a StartState with their callback and, when time runs out, opt out and cancel
 * their own task.
 */
#include "sdk/provider_initializers.h"

#include <fmt/format.h>

#include <memory>

#include "engine/log.h"
#include "platform/ad_mediation_sdk.h"
#include "platform/ad_revenue_attribution_sdk.h"
#include "platform/app_analytics_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "platform/social_sdk.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

void ApplyOptFlag(SDKInitializer& initializer, bool isOptIn) {
  if (isOptIn)
    initializer.OptIn();
  else
    initializer.OptOut();
}

namespace {

// What a start with a time limit has heard so far; shared with the SDK's callback.
struct StartState {
  // Set by the callback to end the polling loop; timedOut goes the other way, from the loop to a
  // late callback. The struct is held by shared_ptr because that callback can run after the
  // coroutine has ended.
  bool done = false;
  bool timedOut = false;
};

}  // namespace

// --- ad mediation ---------------------------------------------------------------------------

trovik::Task<void> MaxInitializer::Initialize(bool isOptIn) {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  if (!sdk) co_return;
  if (sdk->IsInitialized()) {
    ApplyOptFlag(*this, isOptIn);
    co_return;
  }
  // Applied by the SDK's own later report; this start does not wait for it.
  sdk->events().sdkInitialized.Add([isOptIn](const platform::AdMediationConfiguration&) {
    // The handler captures the flag alone, not the initialiser, and looks the SDK up again, so it
    // needs neither pointer to stay valid until the report. It is added ahead of InitializeSdk so
    // that a report made during that call is not missed.
    if (auto* current = SdkService<platform::AdMediationSdk>()) {
      current->SetHasUserConsent(isOptIn);
      current->SetDoNotSell(!isOptIn);
    }
  });
  sdk->SetSdkKey(_sdkKey);
  sdk->InitializeSdk();
}

void MaxInitializer::OptIn() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) {
    sdk->SetHasUserConsent(true);
    sdk->SetDoNotSell(false);
  }
}

void MaxInitializer::OptOut() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) {
    sdk->SetHasUserConsent(false);
    sdk->SetDoNotSell(true);
  }
}

// --- progression analytics ------------------------------------------------------------------

trovik::Task<void> GameAnalyticsInitializer::Initialize(bool isOptIn) {
  auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>();
  if (!sdk) co_return;
  sdk->Initialize();
  ApplyOptFlag(*this, isOptIn);
  // Subscribed last, once event submission has been switched to match the consent.
  sdk->SubscribeMediationImpressions();
}

void GameAnalyticsInitializer::OptIn() {
  if (auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>()) sdk->SetEnabledEventSubmission(true);
}

void GameAnalyticsInitializer::OptOut() {
  if (auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>()) sdk->SetEnabledEventSubmission(false);
}

// --- app analytics --------------------------------------------------------------------------

trovik::Task<void> FirebaseInitializer::Initialize(bool isOptIn) {
  auto* sdk = SdkService<platform::AppAnalyticsSdk>();
  if (!sdk) co_return;
  auto state = std::make_shared<StartState>();
  // The SDK answers on the main thread, in a later frame.
  sdk->CheckAndFixDependencies(WhileAlive(life_, [this, state, isOptIn](platform::DependencyStatus status) {
    // Set before the status is examined, so a failed check also ends the wait; that path returns
    // without setting App or touching the switches.
    state->done = true;
    if (status != platform::DependencyStatus::Available) {
      trovik::debug::LogError(
          fmt::format("Could not resolve all app-analytics SDK dependencies: {0}", static_cast<int>(status)));
      return;
    }
    auto* current = SdkService<platform::AppAnalyticsSdk>();
    App = current && current->HasDefaultApp();
    // After the time limit the run stays opted out.
    ApplyOptFlag(*this, isOptIn && !state->timedOut);
  }));
  const double started = SdkClockSeconds();
  while (!state->done) {
    // With the default 10 s and a start at 3.0, the first frame at 13.0 or later gives up.
    if (SdkClockSeconds() - started >= _dependencyTimeoutSeconds) {
      state->timedOut = true;
      trovik::debug::LogError(
          fmt::format("{0}: the app-analytics SDK's dependency check gave no answer within {1} s; continuing opted out",
                      name(), _dependencyTimeoutSeconds));
      // The switches are otherwise set only in the callback, so the opt-out has to be made here
      // while no answer has come.
      OptOut();
      // Ends the task as unfinished, which InitializeAdapter receives as false and logs as a
      // failed start.
      co_await trovik::CancelTask{};
    }
    co_await trovik::NextFrame{};
  }
}

void FirebaseInitializer::OptIn() {
  if (auto* sdk = SdkService<platform::AppAnalyticsSdk>()) {
    sdk->SetAnalyticsCollectionEnabled(true);
    sdk->SetUserProperty(AdPersonalizationProperty, "true");
  }
}

void FirebaseInitializer::OptOut() {
  if (auto* sdk = SdkService<platform::AppAnalyticsSdk>()) {
    sdk->SetAnalyticsCollectionEnabled(false);
    sdk->SetUserProperty(AdPersonalizationProperty, "false");
  }
}

// --- social ---------------------------------------------------------------------------------

trovik::Task<void> FaceBookInitializer::Initialize(bool isOptIn) {
  auto* sdk = SdkService<platform::SocialSdk>();
  if (!sdk) co_return;
  auto state = std::make_shared<StartState>();
  sdk->Init(WhileAlive(life_, [this, state, isOptIn] {
    // A report after the time limit still starts the SDK, opted out.
    ApplyOptFlag(*this, isOptIn && !state->timedOut);
    // Activated after the flag is applied, so the switches are already set by then.
    if (auto* current = SdkService<platform::SocialSdk>()) current->ActivateApp();
    state->done = true;
  }));
  const double started = SdkClockSeconds();
  // Skipped when Init has already run the callback. Otherwise the clock is read about every 0.1 s:
  // with the 5 s default and a start at 2.0, a look at 6.95 waits again and one at 7.05 gives up.
  while (!state->done) {
    if (SdkClockSeconds() - started >= _initTimeoutSeconds) {
      state->timedOut = true;
      trovik::debug::LogError(
          fmt::format("{0}: the social SDK did not report its start within {1} s; continuing opted out", name(),
                      _initTimeoutSeconds));
      OptOut();
      co_await trovik::CancelTask{};
    }
    co_await trovik::WaitSeconds{PollSeconds};
  }
}

void FaceBookInitializer::OptIn() {
  auto* sdk = SdkService<platform::SocialSdk>();
  if (!sdk) return;
  // Both queries read the same region flag, so the two calls are made together or not at all;
  // outside the region the SDK's settings stay untouched.
  if (PrivacyManager::IsEUUser()) sdk->SetAutoLogAppEventsEnabled(true);
  if (PrivacyManager::IsCalifolniaUser()) sdk->SetDataProcessingOptions({}, 0, 0);
}

void FaceBookInitializer::OptOut() {
  auto* sdk = SdkService<platform::SocialSdk>();
  if (!sdk) return;
  if (PrivacyManager::IsEUUser()) sdk->SetAutoLogAppEventsEnabled(false);
  // Limited data use, California in the United States.
  if (PrivacyManager::IsCalifolniaUser()) sdk->SetDataProcessingOptions({"LDU"}, 1, 1000);
}

// --- first attribution ----------------------------------------------------------------------

trovik::Task<void> AdjustInitializer::Initialize(bool isOptIn) {
  auto* sdk = SdkService<platform::AdRevenueAttributionSdk>();
  if (!sdk) co_return;
  sdk->Start();
  ApplyOptFlag(*this, isOptIn);
}

void AdjustInitializer::OptIn() {
  if (auto* sdk = SdkService<platform::AdRevenueAttributionSdk>()) sdk->SetPartnerDataSharing(true);
}

void AdjustInitializer::OptOut() {
  if (auto* sdk = SdkService<platform::AdRevenueAttributionSdk>()) sdk->SetPartnerDataSharing(false);
}

// --- second attribution ---------------------------------------------------------------------

trovik::Task<void> TenjinInitializer::Initialize(bool isOptIn) {
  ApplyOptFlag(*this, isOptIn);
  // Nothing is awaited here; this statement is what makes the function a coroutine.
  co_return;
}

void TenjinInitializer::OptIn() { Start(true); }
void TenjinInitializer::OptOut() { Start(false); }

void TenjinInitializer::Start(bool optIn) {
  auto* sdk = SdkService<platform::AttributionSdk>();
  if (!sdk) return;
  sdk->UseApiKey(_tenjinID);
  sdk->SetAppStoreType(PublicAppStoreType);
  // The choice is passed on before Connect, so the connection is made with the consent already
  // set.
  if (optIn)
    sdk->OptIn();
  else
    sdk->OptOut();
  sdk->Connect();
  sdk->SubscribeMediationImpressions();
}

}  // namespace Veltmor::SDKManagement::Runtime
