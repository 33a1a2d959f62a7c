// The six SDK initialisers against recording SDKs: what each start and each
// consent switch asks of its SDK.
#include "sdk/max_privacy_check_tool.h"
#include "sdk/provider_initializers.h"

#include <gtest/gtest.h>

#include "sdk/sdk_fakes_fixture.h"

namespace trovik::test {
namespace {

class ProviderInitializerTest : public SdkFakesTest {
 protected:
  // Makes the consent record say whether the user is in a consent region.
  void SetRegion(bool consentRegion) {
    sdk::PrivacyManager::Reset();
    sdk::SdkAssets::Clear();
    sdk::SdkAssets::Add<sdk::PrivacyCheckTool>(
        sdk::SdkAssets::PrivacyPath,
        std::make_shared<FakeCheckTool>(sdk::PrivacyManager::PrivacyData(false, consentRegion, false, {})));
    ASSERT_TRUE(Run(sdk::PrivacyManager::Initialize()).Succeeded());
  }
};

// --- the consent switches ----------------------------------------------------------------

struct SwitchCase {
  const char* name;
  // A factory rather than an object, because the table is built before the fixture and its engine
  // exist. Each test creates its initialiser once both are ready.
  std::function<std::shared_ptr<sdk::SDKInitializer>()> make;
  bool consentRegion;
  bool optIn;
  // The complete expected sequence, in order. An empty list means that the SDK must not be
  // touched.
  std::vector<std::string> calls;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class ConsentSwitches : public ProviderInitializerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ConsentSwitches, OptInAndOptOutSetTheSdksOwnSwitches) {
  const auto& c = GetParam();
  SetRegion(c.consentRegion);
  auto initializer = c.make();
  // Cleared after the region is set and the initialiser is built, so the list holds just what the
  // flag itself causes.
  sdks.ClearCalls();
  sdk::ApplyOptFlag(*initializer, c.optIn);
  EXPECT_EQ(*sdks.calls, c.calls);
}

// Returns a factory for a default-constructed T. T must derive from SDKInitializer, since the
// shared pointer is converted to the base type when the std::function returns it.
template <class T>
std::function<std::shared_ptr<sdk::SDKInitializer>()> Make() {
  return [] { return std::make_shared<T>(); };
}

// Has its own factory because the initialiser needs a key before use. The table passes this
// function itself, whereas Make<T>() is called to produce a factory.
std::shared_ptr<sdk::SDKInitializer> MakeTenjin() {
  auto t = std::make_shared<sdk::TenjinInitializer>();
  t->_tenjinID = "TEST-api-key";
  return t;
}

// Each row reads name, factory, consent region, flag, expected calls. MaxInitializer sets two
// switches with opposite values: opting in gives consent true and do-not-sell false.
// FaceBookInitializer makes no call outside the consent region, whichever flag it gets.
// TenjinInitializer runs its whole start inside the switch, with the opt call placed before
// Connect, so the SDK knows the choice before it connects.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentSwitches,
    ::testing::Values(
        SwitchCase{"max_in",
                   Make<sdk::MaxInitializer>(),
                   false,
                   true,
                   {"Mediation.SetHasUserConsent true", "Mediation.SetDoNotSell false"}},
        SwitchCase{"max_out",
                   Make<sdk::MaxInitializer>(),
                   false,
                   false,
                   {"Mediation.SetHasUserConsent false", "Mediation.SetDoNotSell true"}},
        SwitchCase{"progression_in",
                   Make<sdk::GameAnalyticsInitializer>(),
                   false,
                   true,
                   {"Progression.SetEnabledEventSubmission true"}},
        SwitchCase{"progression_out",
                   Make<sdk::GameAnalyticsInitializer>(),
                   false,
                   false,
                   {"Progression.SetEnabledEventSubmission false"}},
        SwitchCase{"app_analytics_in",
                   Make<sdk::FirebaseInitializer>(),
                   false,
                   true,
                   {"AppAnalytics.SetAnalyticsCollectionEnabled true",
                    "AppAnalytics.SetUserProperty allow_personalized_ads true"}},
        SwitchCase{"app_analytics_out",
                   Make<sdk::FirebaseInitializer>(),
                   false,
                   false,
                   {"AppAnalytics.SetAnalyticsCollectionEnabled false",
                    "AppAnalytics.SetUserProperty allow_personalized_ads false"}},
        SwitchCase{"social_in_elsewhere_keeps_defaults", Make<sdk::FaceBookInitializer>(), false, true, {}},
        SwitchCase{"social_out_elsewhere_keeps_defaults", Make<sdk::FaceBookInitializer>(), false, false, {}},
        SwitchCase{"social_in_consent_region",
                   Make<sdk::FaceBookInitializer>(),
                   true,
                   true,
                   {"Social.SetAutoLogAppEventsEnabled true", "Social.SetDataProcessingOptions [] 0 0"}},
        SwitchCase{"social_out_consent_region",
                   Make<sdk::FaceBookInitializer>(),
                   true,
                   false,
                   {"Social.SetAutoLogAppEventsEnabled false", "Social.SetDataProcessingOptions [LDU] 1 1000"}},
        SwitchCase{
            "attribution_in", Make<sdk::AdjustInitializer>(), false, true, {"AdRevenue.SetPartnerDataSharing true"}},
        SwitchCase{
            "attribution_out", Make<sdk::AdjustInitializer>(), false, false, {"AdRevenue.SetPartnerDataSharing false"}},
        SwitchCase{"second_attribution_in",
                   MakeTenjin,
                   false,
                   true,
                   {"Attribution.UseApiKey", "Attribution.SetAppStoreType 1", "Attribution.OptIn",
                    "Attribution.Connect", "Attribution.SubscribeMediationImpressions"}},
        SwitchCase{"second_attribution_out",
                   MakeTenjin,
                   true,
                   false,
                   {"Attribution.UseApiKey", "Attribution.SetAppStoreType 1", "Attribution.OptOut",
                    "Attribution.Connect", "Attribution.SubscribeMediationImpressions"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two SDKs have an id of their own. The other four share -1 and so share one consent entry:
// whatever is decided for -1 applies to all of them.
TEST_F(ProviderInitializerTest, ProviderIdsAreThoseOfTheConsentList) {
  EXPECT_EQ(sdk::MaxInitializer().GetATPID(), 1301);
  EXPECT_EQ(sdk::AdjustInitializer().GetATPID(), 2822);
  EXPECT_EQ(sdk::GameAnalyticsInitializer().GetATPID(), -1);
  EXPECT_EQ(sdk::FirebaseInitializer().GetATPID(), -1);
  EXPECT_EQ(sdk::FaceBookInitializer().GetATPID(), -1);
  EXPECT_EQ(sdk::TenjinInitializer().GetATPID(), -1);
}

// --- starts ---------------------------------------------------------------------------------

TEST_F(ProviderInitializerTest, MediationStartedByTheConsentStepOnlyGetsItsFlag) {
  // Stands for an SDK that the consent step has already started. The initialiser must then skip
  // the key and the start, although it has a key, and go straight to the two switches.
  sdks.mediation->initialized = true;
  sdk::MaxInitializer max;
  max._sdkKey = "TEST-key";
  ASSERT_TRUE(Run(max.Initialize(false)).Succeeded());
  EXPECT_EQ(*sdks.calls,
            (std::vector<std::string>{"Mediation.SetHasUserConsent false", "Mediation.SetDoNotSell true"}));
}

TEST_F(ProviderInitializerTest, MediationNotYetStartedIsStartedAndGetsItsFlagWhenItReportsIn) {
  sdk::MaxInitializer max;
  max._sdkKey = "TEST-key";
  auto handle = engine->scheduler().Start(owner, max.Initialize(true));
  EXPECT_TRUE(handle.IsDone());  // at once, without waiting for the SDK
  // The flag is not among the calls yet, as it is held back until the SDK reports that it has
  // started.
  EXPECT_EQ(*sdks.calls, (std::vector<std::string>{"Mediation.SetSdkKey", "Mediation.InitializeSdk"}));
  EXPECT_EQ(sdks.mediation->sdkKey, "TEST-key");
  sdks.mediation->ReportInitialized(platform::ConsentFlowUserGeography::Other);
  // No step lies between the report and this check, so the switches are set inside the callback.
  // The prefix "Mediation.Set" also matches SetSdkKey, which is why that earlier call leads the
  // list, while InitializeSdk is filtered out.
  EXPECT_EQ(sdks.CallsOf("Mediation.Set"),
            (std::vector<std::string>{"Mediation.SetSdkKey", "Mediation.SetHasUserConsent true",
                                      "Mediation.SetDoNotSell false"}));
}

TEST_F(ProviderInitializerTest, ProgressionSdkStartsThenGetsItsFlagThenTakesImpressions) {
  sdk::GameAnalyticsInitializer ga;
  ASSERT_TRUE(Run(ga.Initialize(true)).Succeeded());
  // The flag goes in after the start and before the impression subscription, so forwarding of
  // impressions begins with the user's choice already applied.
  EXPECT_EQ(*sdks.calls,
            (std::vector<std::string>{"Progression.Initialize", "Progression.SetEnabledEventSubmission true",
                                      "Progression.SubscribeMediationImpressions"}));
}

TEST_F(ProviderInitializerTest, FirstAttributionSdkStartsThenGetsItsFlag) {
  sdk::AdjustInitializer adjust;
  ASSERT_TRUE(Run(adjust.Initialize(false)).Succeeded());
  // An opt-out does not prevent the start: the SDK is started first and then told not to share
  // data with partners.
  EXPECT_EQ(*sdks.calls, (std::vector<std::string>{"AdRevenue.Start", "AdRevenue.SetPartnerDataSharing false"}));
}

TEST_F(ProviderInitializerTest, AppAnalyticsWaitsForTheDependencyCheckThenAppliesTheFlag) {
  // App is static and may still be true from an earlier test, which would make the check at the
  // end meaningless.
  sdk::FirebaseInitializer::App = false;
  sdk::FirebaseInitializer firebase;
  auto handle = engine->scheduler().Start(owner, firebase.Initialize(true));
  StepSeconds(1);
  EXPECT_FALSE(handle.IsDone());
  // The answer is accepted only if a dependency check is pending, so the assertion also proves
  // that the initialiser asked for one. The task picks the result up in the next frames.
  ASSERT_TRUE(sdks.appAnalytics->Answer(platform::DependencyStatus::Available));
  StepFrames(2);
  ASSERT_TRUE(handle.Succeeded());
  EXPECT_TRUE(sdk::FirebaseInitializer::App);
  // The collection switch comes first among the matching calls; the opt-in also sets a user
  // property after it.
  EXPECT_EQ(sdks.CallsOf("AppAnalytics.Set").front(), "AppAnalytics.SetAnalyticsCollectionEnabled true");
}

TEST_F(ProviderInitializerTest, AppAnalyticsWithMissingDependenciesLogsTheStatusAndAppliesNoFlag) {
  sdk::FirebaseInitializer firebase;
  auto handle = engine->scheduler().Start(owner, firebase.Initialize(true));
  ASSERT_TRUE(sdks.appAnalytics->Answer(platform::DependencyStatus::UnavailableMissing));
  StepFrames(2);
  // Missing dependencies end the task normally, with an error line and no flag, unlike the timeout
  // in the next test, which counts as a failed start.
  ASSERT_TRUE(handle.Succeeded());
  // The status is logged as its number, and UnavailableMissing prints as 3.
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Could not resolve all app-analytics SDK dependencies: 3"));
  EXPECT_TRUE(sdks.CallsOf("AppAnalytics.Set").empty());
}

TEST_F(ProviderInitializerTest, AppAnalyticsThatNeverAnswersFailsItsStartAtTheLimitOptedOut) {
  sdk::FirebaseInitializer firebase;
  firebase._dependencyTimeoutSeconds = 2;
  auto handle = engine->scheduler().Start(owner, firebase.Initialize(true));
  // The checks at 1.9 s and 2.1 s bracket the shortened 2 s limit.
  StepSeconds(1.9);
  EXPECT_FALSE(handle.IsDone());
  StepSeconds(0.2);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Succeeded());  // reported by the start-up sequence as failed
  // The start was asked to opt in, yet the timeout sends an explicit opt-out, so the SDK is not
  // left on its default setting.
  EXPECT_EQ(sdks.CallsOf("AppAnalytics.SetAnalytics"),
            std::vector<std::string>{"AppAnalytics.SetAnalyticsCollectionEnabled false"});
  EXPECT_TRUE(LogMentions(LogLevel::Error, "gave no answer within 2 s; continuing opted out"));
  // A late answer keeps the run opted out.
  sdks.calls->clear();
  // The answer is now positive and the requested flag was true, but the timeout has the last word:
  // the late callback switches collection off again. It does so within Answer, as no frame is
  // stepped before the check.
  sdks.appAnalytics->Answer(platform::DependencyStatus::Available);
  EXPECT_EQ(sdks.CallsOf("AppAnalytics.SetAnalytics"),
            std::vector<std::string>{"AppAnalytics.SetAnalyticsCollectionEnabled false"});
}

TEST_F(ProviderInitializerTest, SocialSdkAppliesTheFlagActivatesThenEndsAtTheNextCheck) {
  // Outside the consent region this initialiser's switches make no calls, so there would be no
  // order to compare.
  SetRegion(true);
  sdk::FaceBookInitializer social;
  auto handle = engine->scheduler().Start(owner, social.Initialize(true));
  StepSeconds(1);
  EXPECT_FALSE(handle.IsDone());
  sdks.calls->clear();
  ASSERT_TRUE(sdks.social->CompleteInit());
  // All three calls happen inside the SDK's callback, before any further step. Both privacy
  // settings precede ActivateApp, so the activation already runs under them.
  EXPECT_EQ(*sdks.calls, (std::vector<std::string>{"Social.SetAutoLogAppEventsEnabled true",
                                                   "Social.SetDataProcessingOptions [] 0 0", "Social.ActivateApp"}));
  // The callback does not end the task itself; the task notices at its next check, so a little
  // more time has to pass.
  StepSeconds(0.15);
  EXPECT_TRUE(handle.Succeeded());
}

TEST_F(ProviderInitializerTest, SocialSdkThatNeverCallsBackFailsItsStartAtTheLimitOptedOut) {
  SetRegion(true);
  sdk::FaceBookInitializer social;
  auto handle = engine->scheduler().Start(owner, social.Initialize(true));
  // The checks at 4.8 s and 5.2 s bracket the 5 s limit, which this test leaves at its default.
  StepSeconds(4.8);
  EXPECT_FALSE(handle.IsDone());
  StepSeconds(0.4);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Succeeded());
  EXPECT_TRUE(LogMentions(LogLevel::Error, "the social SDK did not report its start within 5 s"));
  EXPECT_EQ(sdks.CallsOf("Social.SetAuto"), std::vector<std::string>{"Social.SetAutoLogAppEventsEnabled false"});
  sdks.calls->clear();
  // The SDK still accepts its late completion, but the callback applies the opt-out and not the
  // `true` that was passed to Initialize.
  ASSERT_TRUE(sdks.social->CompleteInit());  // late: started, but opted out
  EXPECT_EQ(sdks.CallsOf("Social.SetAuto"), std::vector<std::string>{"Social.SetAutoLogAppEventsEnabled false"});
}

TEST_F(ProviderInitializerTest, SecondAttributionSdkStartsInsideItsSwitchAndItsKeyIsNeverLogged) {
  auto tenjin = MakeTenjin();
  ASSERT_TRUE(Run(tenjin->Initialize(true)).Succeeded());
  EXPECT_EQ(sdks.attribution->apiKey, "TEST-api-key");
  // Exactly one opt call is expected. The start consists of the switch, so applying the flag again
  // after it would connect and subscribe a second time.
  EXPECT_EQ(sdks.CallsOf("Attribution.OptIn"), std::vector<std::string>{"Attribution.OptIn"});
  EXPECT_FALSE(LogMentions("TEST-api-key"));
}

TEST_F(ProviderInitializerTest, WithoutTheirSdksInitialisersCompleteAtOnceAndDoNothing) {
  // Replaces the fixture's engine with one built from plain services, which offer none of the SDK
  // fakes; the empty call list at the end confirms it.
  engine.reset();
  engine = std::make_unique<Engine>(EngineConfig{}, NewServices());
  std::vector<std::shared_ptr<sdk::SDKInitializer>> all = {
      std::make_shared<sdk::MaxInitializer>(),      std::make_shared<sdk::GameAnalyticsInitializer>(),
      std::make_shared<sdk::FirebaseInitializer>(), std::make_shared<sdk::FaceBookInitializer>(),
      std::make_shared<sdk::AdjustInitializer>(),   MakeTenjin()};
  for (auto& initializer : all) {
    auto handle = engine->scheduler().Start(owner, initializer->Initialize(true));
    // Checked without stepping the engine, so each task must finish within Start: there is no SDK
    // to wait for and no timeout to run out. OptOut is then called directly, as a re-opened
    // consent flow could do, and must do nothing either.
    EXPECT_TRUE(handle.Succeeded()) << initializer->name();
    initializer->OptOut();
  }
  EXPECT_TRUE(sdks.calls->empty());
  EXPECT_TRUE(Log::Get().Lines().empty());
}

// --- re-opened consent -------------------------------------------------------------------

TEST_F(ProviderInitializerTest, ReopenedConsentWritesOneLineBeforeEachInitialisersSwitchesInListOrder) {
  auto tool = std::make_shared<sdk::MaxPrivacyCheckTool>();
  sdk::SdkAssets::Add<sdk::PrivacyCheckTool>(sdk::SdkAssets::PrivacyPath, tool);
  sdk::SDKInitialize::SDKInitializers = {std::make_shared<sdk::MaxInitializer>(),
                                         std::make_shared<sdk::AdjustInitializer>(), MakeTenjin(),
                                         std::make_shared<sdk::FaceBookInitializer>()};
  // The list has -1 twice, for the two initialisers without an id of their own. No answer is ever
  // stored for it, so in the consent region both are opted out.
  sdk::SDKInitialize::ATPList = {1301, 2822, -1, -1};
  auto start = engine->scheduler().Start(owner, sdk::PrivacyManager::Initialize());
  sdks.mediation->ReportInitialized(platform::ConsentFlowUserGeography::Gdpr);
  StepSeconds(0.2);
  ASSERT_TRUE(start.Succeeded());

  // Log lines and SDK calls in one sequence.
  const int sink = Log::Get().AddSink([this](const LogLine& l) { sdks.calls->push_back("LOG " + l.text); });
  sdks.ClearCalls();
  auto reopened = engine->scheduler().Start(owner, sdk::PrivacyManager::ReOpenCmpFlow());
  // Set while the dialog is open. ShowCmpForExistingUser has already been called by Start, and the
  // answers are read after FinishCmp.
  sdks.mediation->consent = {{1301, false}, {2822, true}};
  sdks.mediation->FinishCmp();
  StepSeconds(0.2);
  // The sink captures `this`, so it must not outlive the test. It is removed before the assertion
  // because a failing ASSERT returns at once and would skip the removal.
  Log::Get().RemoveSink(sink);
  ASSERT_TRUE(reopened.Succeeded());
  // The refused 1301 gives consent false and do-not-sell true, and the granted 2822 turns partner
  // sharing on. The two initialisers with -1 are opted out. FaceBookInitializer makes calls here
  // because the SDK reported the consent region; elsewhere its log line would stand alone.
  EXPECT_EQ(*sdks.calls, (std::vector<std::string>{
                             "Mediation.ShowCmpForExistingUser",
                             "LOG MaxInitializer Opt is False",
                             "Mediation.SetHasUserConsent false",
                             "Mediation.SetDoNotSell true",
                             "LOG AdjustInitializer Opt is True",
                             "AdRevenue.SetPartnerDataSharing true",
                             "LOG TenjinInitializer Opt is False",
                             "Attribution.UseApiKey",
                             "Attribution.SetAppStoreType 1",
                             "Attribution.OptOut",
                             "Attribution.Connect",
                             "Attribution.SubscribeMediationImpressions",
                             "LOG FaceBookInitializer Opt is False",
                             "Social.SetAutoLogAppEventsEnabled false",
                             "Social.SetDataProcessingOptions [LDU] 1 1000",
                         }));
}

}  // namespace
}  // namespace trovik::test
