// The test mediation SDK's start-up and consent flow: later-frame start-up,
// the dialog for consent-region users, the answers kept under the IAB keys and
// read back by the next launch.
#include <map>
#include <optional>
#include <string>

#include "testsdk_fixture.h"

namespace trovik::test {
namespace {

using platform::ConsentFlowUserGeography;
using testsdk::TestSdkOptions;

// Takes the test mediation SDK through start-up and consent for users inside and outside consent
// regions. A test launches with a geography, calls StartSdk, steps time, and answers the dialog by
// tapping its buttons or through `sdks`. It then checks the number of start-up reports, the stored
// consent text and the status of single vendors. The last tests need no engine: they check the
// consent string's writer and reader against each other and against fixed texts.
TestSdkOptions InRegion(ConsentFlowUserGeography g) {
  TestSdkOptions o;
  o.geography = g;
  return o;
}

class ConsentFlow : public TestSdkFixture {
 protected:
  // Starts the SDK the way the consent source does; counts the reports.
  void StartSdk() {
    // Subscribed before InitializeSdk, because in immediate mode the report comes inside that call
    // and a later listener would miss it.
    ads().events().sdkInitialized.Add([this](const platform::AdMediationConfiguration& c) {
      ++initializedReports;
      reportedGeography = c.consentFlowUserGeography;
    });
    ads().SetSdkKey("test-key");
    ads().InitializeSdk();
  }
  // The default text keeps a key that was never written apart from one that holds an empty string.
  std::string StoredAc() { return engine->settings().GetString(testsdk::kAdditionalConsentKey, "<none>"); }

  // Lives as long as the fixture, not the launch, so a test that launches twice must reset it to
  // count the second start-up alone.
  int initializedReports = 0;
  std::optional<ConsentFlowUserGeography> reportedGeography;
};

// Until the report comes, the configuration gives the geography as Unknown, even though the option
// was set at launch.
TEST_F(ConsentFlow, StartUpFinishesInALaterFrameWithTheGeography) {
  Launch(InRegion(ConsentFlowUserGeography::Other));
  StartSdk();
  EXPECT_FALSE(ads().IsInitialized());
  StepFrames(1);
  EXPECT_EQ(initializedReports, 0) << "an SDK never reports inside the call or the next frame";
  EXPECT_EQ(ads().GetConfiguration().consentFlowUserGeography, ConsentFlowUserGeography::Unknown);
  StepSeconds(0.5);
  EXPECT_TRUE(ads().IsInitialized());
  EXPECT_EQ(initializedReports, 1);
  EXPECT_EQ(reportedGeography, ConsentFlowUserGeography::Other);
  EXPECT_FALSE(sdks->consentDialogShown()) << "users outside consent regions are not asked";
  // The default of -1 tells a stored 0, "does not apply", from a key that was never written.
  EXPECT_EQ(engine->settings().GetInt(testsdk::kGdprAppliesKey, -1), 0);
}

// The region key is already written while the dialog is open, but the start-up report is held
// back: 2 s pass without one, and it follows within two frames of the answer.
TEST_F(ConsentFlow, AConsentRegionUserIsAskedAndStartUpWaitsForTheAnswer) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  StartSdk();
  StepSeconds(2);
  ASSERT_TRUE(sdks->consentDialogShown());
  EXPECT_NE(Shown("TestSdkConsentDialog"), nullptr);
  EXPECT_NE(Shown("ConsentAcceptAll"), nullptr);
  EXPECT_EQ(initializedReports, 0) << "the SDK reports only once the dialog is answered";
  EXPECT_EQ(engine->settings().GetInt(testsdk::kGdprAppliesKey, -1), 1);

  ASSERT_TRUE(Tap("ConsentAcceptAll"));
  StepFrames(2);
  EXPECT_FALSE(sdks->consentDialogShown());
  EXPECT_EQ(Shown("TestSdkConsentDialog"), nullptr);
  EXPECT_EQ(initializedReports, 1);
  EXPECT_EQ(reportedGeography, ConsentFlowUserGeography::Gdpr);
  // Ids with consent stand between the tildes and refused ones after "dv.", so accepting all
  // leaves the second list empty.
  EXPECT_EQ(StoredAc(), "2~1301.2822~dv.");
  EXPECT_EQ(ads().GetAdditionalConsentStatus(1301), true);
  EXPECT_EQ(ads().GetAdditionalConsentStatus(2822), true);
  // A vendor nobody was asked about has no status at all, which is not the same as a refusal.
  EXPECT_EQ(ads().GetAdditionalConsentStatus(-1), std::nullopt);
}

// The node below fills the whole canvas and accepts the pointer, so a hit test at its position
// that does not return it shows that the dialog keeps the tap from it.
TEST_F(ConsentFlow, TheDialogBlocksTapsOnTheSceneBelow) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  Node& scene = engine->CreateRoot("Scene");
  Node& below = scene.AddChild("Below");
  below.setSize({720, 1280});
  below.setAcceptsPointer(true);
  StartSdk();
  StepSeconds(1);
  ASSERT_TRUE(sdks->consentDialogShown());
  EXPECT_NE(engine->HitTest(below.canvasPosition()), &below);
}

// Vendors start switched off. One tap turns 2822 on and two taps leave 1301 off, so the stored
// text has 2822 as consented and 1301 as refused. Nothing is written about a vendor's toggling,
// only its state at the confirm.
TEST_F(ConsentFlow, ChoosingPerVendorThroughTheDialogStoresEachAnswer) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  StartSdk();
  StepSeconds(1);
  ASSERT_TRUE(Tap("ConsentChoose"));
  EXPECT_EQ(Shown("ConsentAcceptAll"), nullptr);
  ASSERT_TRUE(Tap("ConsentVendor2822"));
  EXPECT_NE(Shown("ConsentVendor2822/Label")->text()->text.find("On"), std::string::npos);
  ASSERT_TRUE(Tap("ConsentVendor1301"));
  ASSERT_TRUE(Tap("ConsentVendor1301"));  // on, then off again
  ASSERT_TRUE(Tap("ConsentConfirm"));
  StepFrames(2);
  EXPECT_EQ(StoredAc(), "2~2822~dv.1301");
  EXPECT_EQ(ads().GetAdditionalConsentStatus(1301), false);
  EXPECT_EQ(ads().GetAdditionalConsentStatus(2822), true);
  EXPECT_EQ(initializedReports, 1);
}

// The refusal of 2822 has to survive as well: it comes back as false and not as unanswered, or the
// dialog would have a reason to open again.
TEST_F(ConsentFlow, ARelaunchReadsTheStoredAnswersAndAsksNoSecondTime) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  StartSdk();
  StepSeconds(1);
  ASSERT_TRUE(sdks->ChooseConsent({{1301, true}, {2822, false}}));
  StepFrames(2);

  Launch(InRegion(ConsentFlowUserGeography::Gdpr));  // same data directory, new settings store
  initializedReports = 0;
  StartSdk();
  StepSeconds(1);
  EXPECT_FALSE(sdks->consentDialogShown());
  EXPECT_EQ(initializedReports, 1);
  EXPECT_EQ(ads().GetAdditionalConsentStatus(1301), true);
  EXPECT_EQ(ads().GetAdditionalConsentStatus(2822), false);
}

// The options are written to the settings during Launch, in the same text form, before the SDK is
// started.
TEST_F(ConsentFlow, AnswersGivenAsOptionsCountAsAnEarlierLaunchs) {
  TestSdkOptions o = InRegion(ConsentFlowUserGeography::Gdpr);
  o.storedConsent = {{1301, false}, {2822, true}};
  Launch(o);
  EXPECT_EQ(StoredAc(), "2~2822~dv.1301");
  StartSdk();
  StepSeconds(1);
  EXPECT_FALSE(sdks->consentDialogShown());
  EXPECT_EQ(initializedReports, 1);
  EXPECT_EQ(ads().GetAdditionalConsentStatus(2822), true);
}

// Text that cannot be parsed counts as no answer: the vendor has no status and the dialog opens,
// although the key exists.
TEST_F(ConsentFlow, AnUnreadableStoredStringAsksAgain) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  engine->settings().SetString(testsdk::kAdditionalConsentKey, "garbage");
  StartSdk();
  StepSeconds(1);
  EXPECT_TRUE(sdks->consentDialogShown());
  EXPECT_EQ(ads().GetAdditionalConsentStatus(1301), std::nullopt);
}

// The new answers replace the old ones completely: both ids move from consented to refused. The
// callback waits for the answer, not for the opening of the dialog.
TEST_F(ConsentFlow, TheFlowShownAgainReplacesTheAnswersAndCallsBack) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  StartSdk();
  StepSeconds(1);
  ASSERT_TRUE(sdks->AcceptAllConsent());
  StepFrames(2);
  int done = 0;
  // Starts with a value, so the check for no error below passes only if the callback ran and
  // cleared it.
  std::optional<std::string> error = "unset";
  ads().ShowCmpForExistingUser([&](const std::optional<std::string>& e) {
    ++done;
    error = e;
  });
  EXPECT_FALSE(sdks->consentDialogShown()) << "the dialog opens in a later frame";
  StepSeconds(0.5);
  ASSERT_TRUE(sdks->consentDialogShown());
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(Tap("ConsentRejectAll"));
  StepFrames(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(StoredAc(), "2~~dv.1301.2822");
  EXPECT_EQ(initializedReports, 1) << "re-opening does not report a second start-up";
}

// Here `error` starts empty, so a value in it must come from the callback. The caller is told
// once, and no dialog opens.
TEST_F(ConsentFlow, TheFlowForAnExistingUserOutsideConsentRegionsReportsAnError) {
  Launch(InRegion(ConsentFlowUserGeography::Other));
  StartSdk();
  StepSeconds(1);
  int done = 0;
  std::optional<std::string> error;
  ads().ShowCmpForExistingUser([&](const std::optional<std::string>& e) {
    ++done;
    error = e;
  });
  StepSeconds(0.5);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(error.has_value());
  EXPECT_FALSE(sdks->consentDialogShown());
}

// The SDK was never started, so no dialog is up. Both calls return false and must leave the
// settings without the key, or the next start-up would take the answer as given.
TEST_F(ConsentFlow, AnsweringWithNoDialogShownIsRefused) {
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  EXPECT_FALSE(sdks->AcceptAllConsent());
  EXPECT_FALSE(sdks->ChooseConsent({{1301, true}}));
  EXPECT_FALSE(engine->settings().HasKey(testsdk::kAdditionalConsentKey));
}

// Start-up completes although the user is in a consent region and has not answered, so code that
// runs in this mode must cope with a vendor status that is missing.
TEST_F(ConsentFlow, ImmediateModeStartsInsideTheCallWithoutADialog) {
  TestSdkOptions o = InRegion(ConsentFlowUserGeography::Gdpr);
  o.immediate = true;
  Launch(o);
  StartSdk();
  EXPECT_TRUE(ads().IsInitialized());
  EXPECT_EQ(initializedReports, 1);
  EXPECT_FALSE(sdks->consentDialogShown());
  EXPECT_EQ(ads().GetAdditionalConsentStatus(1301), std::nullopt) << "no answer is made up";
}

// The language is set before Launch, so the SDK finds it in place when it builds the dialog.
TEST_F(ConsentFlow, TheDialogSpeaksTheDeviceLanguage) {
  language = platform::SystemLanguage::Japanese;
  Launch(InRegion(ConsentFlowUserGeography::Gdpr));
  StartSdk();
  StepSeconds(1);
  Node* label = Shown("ConsentAcceptAll/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text()->text, "すべて同意");
}

// --- the Additional Consent string ------------------------------------------------------

struct AcCase {
  std::string name;
  // Vendor id to answer, true for consent. The map keeps the ids sorted, which fixes their order
  // in the text.
  std::map<int, bool> answers;
  std::string text;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const AcCase& c, std::ostream* os) { *os << c.name; }

class AdditionalConsentString : public ::testing::TestWithParam<AcCase> {};

// Checks both directions against a fixed text. A round trip alone would also pass if the writer
// and the reader shared the same mistake.
TEST_P(AdditionalConsentString, IsWrittenInTheVersion2FormAndReadBack) {
  const AcCase& c = GetParam();
  EXPECT_EQ(testsdk::FormatAdditionalConsent(c.answers), c.text);
  EXPECT_EQ(testsdk::ParseAdditionalConsent(c.text), c.answers);
}

// The ascending case lists 2822 before 7 and still expects "2~7.2822~dv.1301". The empty case
// keeps both separators, so "nobody was asked" can be told from text that cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Answers, AdditionalConsentString,
    ::testing::Values(AcCase{"AcceptAll", {{1301, true}, {2822, true}}, "2~1301.2822~dv."},
                      AcCase{"RejectAll", {{1301, false}, {2822, false}}, "2~~dv.1301.2822"},
                      AcCase{"MediationOnly", {{1301, true}, {2822, false}}, "2~1301~dv.2822"},
                      AcCase{"AttributionOnly", {{1301, false}, {2822, true}}, "2~2822~dv.1301"},
                      AcCase{"IdsInAscendingOrder", {{2822, true}, {7, true}, {1301, false}}, "2~7.2822~dv.1301"},
                      AcCase{"NothingAsked", {}, "2~~dv."}),
    [](const ::testing::TestParamInfo<AcCase>& info) { return info.param.name; });

// Version 1 has no list of refused ids, and version 2 may end in "dv" without the dot.
TEST(AdditionalConsentParse, AcceptsTheShortFormsAndRefusesOthers) {
  EXPECT_EQ(testsdk::ParseAdditionalConsent("2~1.2~dv"), (std::map<int, bool>{{1, true}, {2, true}}));
  EXPECT_EQ(testsdk::ParseAdditionalConsent("1~5.6"), (std::map<int, bool>{{5, true}, {6, true}}));
  EXPECT_EQ(testsdk::ParseAdditionalConsent("2~5~dv.5.6"), (std::map<int, bool>{{5, true}, {6, false}}))
      << "a consented id listed as disclosed too stays consented";
  // Each text breaks one rule of the form, such as an unknown version, a missing section, an empty
  // id between or after dots, or a letter where an id belongs. The reader returns nothing at all
  // then, not the ids it had read so far.
  for (const char* bad : {"", "2", "2~", "3~1~dv.", "2~1..2~dv.", "2~a~dv.", "2~1~xx.2", "2~1.~dv.", "2~1~dv.2."})
    EXPECT_EQ(testsdk::ParseAdditionalConsent(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace trovik::test
