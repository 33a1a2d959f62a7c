// The command-line checks the headless runner and the game window share.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/runner/option_checks.h"
#include "support/engine_fixture.h"

namespace trovik::runner {
namespace {

TEST(SafeAreaInsets, FourNonNegativeInsetsThatLeaveRoomAreRead) {
  // The order is left, right, top, bottom. On 720 by 1280 the sides take 30.5 and the top and
  // bottom 30, so there is room both ways.
  const auto insets = ParseSafeAreaInsets("10,20.5,30,0", 720, 1280);
  ASSERT_TRUE(insets);
  EXPECT_EQ(insets->left, 10);
  // 20.5 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(insets->right, 20.5f);
  EXPECT_EQ(insets->top, 30);
  EXPECT_EQ(insets->bottom, 0);
}

TEST(SafeAreaInsets, AnythingElseIsRefused) {
  // Wrong counts, trailing text, negatives and non-finite numbers are mixed with sums that are too
  // large. 360 + 360 uses up exactly 720 and 640 + 640 exactly 1280, which already counts as no
  // room. In the row with 700 and 19.9 the width still fits at 719.9, so the 1281 at the bottom is
  // what must refuse it.
  const char* refused[] = {
      "",           "10,20,30",       "10,20,30,40,50", "10,20,30,40x", "a,b,c,d",
      "-1,0,0,0",   "0,0,0,-0.5",     "360,360,0,0",    "0,0,640,640",  "700,19.9,0,1281",
      "nan,0,0,0",  "0,0,inf,0",
  };
  for (const char* text : refused) EXPECT_FALSE(ParseSafeAreaInsets(text, 720, 1280)) << text;
  // Just short of the whole width still leaves room.
  EXPECT_TRUE(ParseSafeAreaInsets("359,360,0,0", 720, 1280));
}

TEST(StartScene, BootAndEverySceneNameAreGoodAndTheMessageNamesTheBadValue) {
  // An empty result means the value is good; these are boot and the nine names that the message
  // below lists.
  for (const char* start : {"boot", "Title", "Opening", "Load", "Select", "Game", "Ending", "LastStageOpening",
                            "LastStageOpening2", "Ending2"})
    EXPECT_EQ(CheckStartScene(start), "") << start;
  EXPECT_EQ(CheckStartScene("Nowhere"),
            "--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
            "LastStageOpening, LastStageOpening2, Ending2), got \"Nowhere\"");
  // Case matters: "boot" passes and "Boot" does not.
  EXPECT_NE(CheckStartScene("Boot"), "");
}

TEST(ContentRoots, EachMustBeADirectory) {
  test::TempDir dir;
  EXPECT_EQ(CheckContentRoots({}), "");
  // Giving the same directory twice is no error.
  EXPECT_EQ(CheckContentRoots({dir.path(), dir.path()}), "");
  const auto missing = dir.path() / "missing";
  // One good root does not excuse a bad one, and the message names the one that failed.
  EXPECT_EQ(CheckContentRoots({dir.path(), missing}), "--content: \"" + missing.string() + "\" is not a directory");
}

TEST(SdkOptions, GoodValuesAreRead) {
  SdkOptionTexts t;
  t.geo = "consent";
  t.consent = "1301=yes,2822=no";
  t.adFill = "rewarded=204,banner=fill,interstitial=-1009,mrec=nodisplay";
  t.sdkFault = "Social=silent,AppAnalytics.Init=throw";
  SdkLaunchOptions o;
  ASSERT_EQ(ReadSdkOptions(t, o), "");
  EXPECT_EQ(o.geo, ConsentGeo::Consent);
  EXPECT_EQ(o.consent, (std::map<int, bool>{{1301, true}, {2822, false}}));
  // Both fill and nodisplay are stored as load code 0. What tells them apart is displayFailure,
  // which holds mrec but not banner.
  EXPECT_EQ(o.adFill,
            (std::map<std::string, int>{{"banner", 0}, {"interstitial", -1009}, {"mrec", 0}, {"rewarded", 204}}));
  EXPECT_EQ(o.displayFailure, (std::set<std::string>{"mrec"}));
  // Initialiser names may contain dots, so AppAnalytics.Init is a single name.
  EXPECT_EQ(o.faults,
            (std::map<std::string, SdkFault>{{"AppAnalytics.Init", SdkFault::Throw}, {"Social", SdkFault::Silent}}));
  // Nothing given: outside any consent region, nothing stored, every format fills.
  SdkLaunchOptions d;
  ASSERT_EQ(ReadSdkOptions({}, d), "");
  EXPECT_EQ(d.geo, ConsentGeo::Elsewhere);
  EXPECT_TRUE(d.consent.empty() && d.adFill.empty() && d.faults.empty());
  for (auto [text, geo] : {std::pair{"unknown", ConsentGeo::Unknown}, std::pair{"elsewhere", ConsentGeo::Elsewhere}})
    EXPECT_EQ(ParseConsentGeo(text), geo) << text;
}

struct SdkOptionRefusal {
  // Becomes part of the test's name, so it must be unique within the table and use characters
  // GoogleTest accepts there.
  const char* name;
  SdkOptionTexts texts;
  // The whole message, compared exactly; a change of wording in the checks has to be made here
  // too.
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes a failing row show its name.
void PrintTo(const SdkOptionRefusal& c, std::ostream* os) { *os << c.name; }

class SdkOptionRefusals : public ::testing::TestWithParam<SdkOptionRefusal> {};

TEST_P(SdkOptionRefusals, NameTheOptionAndWhatIsWrong) {
  SdkLaunchOptions o;
  // No row asks for unknown, so a refused read that had already stored another region would show
  // up in the last check.
  o.geo = ConsentGeo::Unknown;
  EXPECT_EQ(ReadSdkOptions(GetParam().texts, o), GetParam().message);
  EXPECT_EQ(o.geo, ConsentGeo::Unknown);  // untouched
}

// The rows built with this fill just one of the four texts, so the expected message can be traced
// to a single option.
SdkOptionTexts Texts(std::string geo, std::string consent, std::string adFill, std::string fault) {
  SdkOptionTexts t;
  t.geo = std::move(geo);
  t.consent = std::move(consent);
  t.adFill = std::move(adFill);
  t.sdkFault = std::move(fault);
  return t;
}

// The two build flags are not among the arguments of Texts, hence a helper of their own.
SdkOptionTexts BothBuilds() {
  SdkOptionTexts t;
  t.devBuild = t.release = true;
  return t;
}

// Some rows sit on an edge. ConsentHugeId is a well-formed whole number, but 99999999999 is beyond
// a 32-bit int, the usual size of the map's key. AdFillZero is refused although it is a whole
// number, since 0 is what fill is stored as and cannot also stand for a load error. GeoCase shows
// that the words are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, SdkOptionRefusals,
    ::testing::Values(
        SdkOptionRefusal{"GeoWord", Texts("gdpr", "", "", ""), "--geo: expected consent, elsewhere or unknown, got \"gdpr\""},
        SdkOptionRefusal{"GeoCase", Texts("Consent", "", "", ""), "--geo: expected consent, elsewhere or unknown, got \"Consent\""},
        SdkOptionRefusal{"ConsentNoAnswer", Texts("", "1301", "", ""), "--consent: expected ID=yes|no[,ID=yes|no]..."},
        SdkOptionRefusal{"ConsentTrailingComma", Texts("", "1301=yes,", "", ""), "--consent: expected ID=yes|no[,ID=yes|no]..."},
        SdkOptionRefusal{"ConsentBadAnswer", Texts("", "1301=true", "", ""), "--consent: the answer for 1301 is yes or no, not \"true\""},
        SdkOptionRefusal{"ConsentBadId", Texts("", "x=yes", "", ""), "--consent: \"x\" is not a provider id (a whole number from 1)"},
        SdkOptionRefusal{"ConsentNoProviderId", Texts("", "-1=yes", "", ""), "--consent: \"-1\" is not a provider id (a whole number from 1)"},
        SdkOptionRefusal{"ConsentHugeId", Texts("", "99999999999=yes", "", ""), "--consent: \"99999999999\" is not a provider id (a whole number from 1)"},
        SdkOptionRefusal{"ConsentTwice", Texts("", "1301=yes,1301=no", "", ""), "--consent: provider 1301 is answered twice"},
        SdkOptionRefusal{"AdFillFormat", Texts("", "", "video=fill", ""), "--ad-fill: the format is banner, mrec, interstitial or rewarded, not \"video\""},
        SdkOptionRefusal{"AdFillCode", Texts("", "", "rewarded=nofill", ""), "--ad-fill: rewarded: expected fill, nodisplay or a non-zero load error code such as 204 or -1009, got \"nofill\""},
        SdkOptionRefusal{"AdFillZero", Texts("", "", "banner=0", ""), "--ad-fill: banner: expected fill, nodisplay or a non-zero load error code such as 204 or -1009, got \"0\""},
        SdkOptionRefusal{"AdFillFraction", Texts("", "", "banner=2.5", ""), "--ad-fill: banner: expected fill, nodisplay or a non-zero load error code such as 204 or -1009, got \"2.5\""},
        SdkOptionRefusal{"AdFillTwice", Texts("", "", "mrec=204,mrec=fill", ""), "--ad-fill: mrec is given twice"},
        SdkOptionRefusal{"FaultKind", Texts("", "", "", "Social=crash"), "--sdk-fault: Social: expected throw or silent, got \"crash\""},
        SdkOptionRefusal{"FaultName", Texts("", "", "", "a b=throw"), "--sdk-fault: \"a b\" is not an initialiser name (letters, digits, _ . -)"},
        SdkOptionRefusal{"FaultEmpty", Texts("", "", "", "=throw"), "--sdk-fault: expected NAME=throw|silent[,...]"},
        SdkOptionRefusal{"BothBuildKinds", BothBuilds(), "--dev-build and --release exclude each other"}),
    [](const ::testing::TestParamInfo<SdkOptionRefusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trovik::runner
