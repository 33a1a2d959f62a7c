// The headless runner as other tools use it: options, script, output lines.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/runner/runner_session.h"
#include "support/engine_fixture.h"
#include "support/headless_process.h"

namespace trovik::test {
namespace {

// Gathers the state dumps in output order. rfind with position 0 tests the start of the line
// without searching further, and substr(6) skips "STATE " with its space. A dump that is not valid
// JSON throws, which fails the calling test.
std::vector<nlohmann::json> States(const std::string& out) {
  std::vector<nlohmann::json> states;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("STATE ", 0) == 0) states.push_back(nlohmann::json::parse(line.substr(6)));
  return states;
}

TEST(HeadlessRunner, FirstLaunchWritesTheFreshProgressFile) {
  TempDir save;
  auto r = RunHeadless("--save-dir '" + save.path().string() + "'", "frames 2\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // Read as binary because the text is compared byte for byte, key order and missing spaces
  // included. The first launch has already turned _isFirstTime to false.
  std::ifstream f(save.path() / "SaveData", std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str(),
            "{\"_isFirstTime\":false,\"_isOpeningWatch\":false,\"_isEndingWatch\":false,\"_isEndingWatch2\":false,"
            "\"_isLastStageWatch\":false,\"_isLastStageWatch2\":false,\"_isTutorialWatch\":false,"
            "\"_isSoundEnabled\":true,\"_isQuellinConnect\":false,\"_progress\":0,\"_random\":0}");
  auto states = States(r.out);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["save"]["_isFirstTime"], false);
  EXPECT_EQ(states[0]["initialized"], true);
  EXPECT_EQ(states[0]["frame"], 3);  // the launch frame and two more
  EXPECT_NE(r.out.find("SCENE SdkLoad\n"), std::string::npos);
}

TEST(HeadlessRunner, CorruptProgressFileIsKeptAndTheRunGoesOn) {
  TempDir save;
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the runner starts.
  std::ofstream(save.path() / "SaveData") << "not json";
  auto r = RunHeadless("--save-dir '" + save.path().string() + "'", "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The leading newline ties the match to the start of a line, so an "E" inside other text does
  // not count.
  EXPECT_NE(r.out.find("\nE Progress file "), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(save.path() / "SaveData.unreadable"));
  // The unreadable file does not stop the game, which starts again from progress 0.
  EXPECT_EQ(States(r.out).at(0)["save"]["_progress"], 0);
}

TEST(HeadlessRunner, WaitAdvancesWholeFramesOfTheFixedClock) {
  auto r = RunHeadless("", "wait 1\ndump\nwait 0.01\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = States(r.out);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]["frame"], 61);
  EXPECT_EQ(s[1]["frame"], 62);
}

TEST(HeadlessRunner, LanguageOptionChoosesTheDisplayLanguage) {
  // Left is the code given, right the language expected. fr falls back to English, and so does a
  // bare zh, which names neither Chinese script.
  const std::pair<const char*, const char*> cases[] = {
      {"ja", "ja"}, {"en", "en"}, {"ko", "ko"}, {"zh-Hans", "zh-Hans"}, {"zh-Hant", "zh-Hant"}, {"fr", "en"},
      {"zh", "en"}};
  for (auto [code, expected] : cases) {
    auto r = RunHeadless(std::string("--lang ") + code, "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(States(r.out).at(0)["language"], expected) << code;
  }
}

TEST(HeadlessRunner, BadArgumentsAndScriptLinesExitWithStatusTwo) {
  struct Case {
    std::string args, script, errorPart;
  };
  const Case cases[] = {
      {"--no-such-option", "", "no-such-option"},
      {"--screen 12", "", "--screen"},
      {"--screen nanx1280", "", "--screen"},
      {"--screen infx1280", "", "--screen"},
      {"--content /no/such/dir", "", "/no/such/dir"},
      {"", "frames 1\nfly away\n", "script line 2"},
      {"", "wait soon\n", "script line 1"},
      {"", "# fine\n\nframes -3\n", "script line 3"},
      {"", "dump extra\n", "usage: dump"},
      // Absurd numbers are refused by line, before anything runs.
      {"", "wait 1e300\ndump\n", "script line 1: SECONDS must be a number of seconds from 0 to 3600"},
      {"", "wait 3600.5\n", "script line 1: SECONDS"},
      {"", "wait nan\n", "script line 1: SECONDS"},
      {"", "wait -inf\n", "script line 1: SECONDS"},
      {"", "frames 216001\n", "script line 1: N must be a whole number of frames from 0 to 216000"},
      {"", "frames 99999999999999999999\n", "script line 1: N"},
      {"", "tapat nan 10\n", "script line 1: X and Y"},
      {"", "move 10 1e39\n", "script line 1: X and Y"},
      {"", "ads revenue banner 1e30\n", "script line 1: AMOUNT must be a number from -1 to 1e+06"},
      {"", "ads revenue banner -2\n", "script line 1: AMOUNT"},
      {"", "ads revenue banner inf\n", "script line 1: AMOUNT"},
      {"", "stage 1e9\n", "script line 1: N must be a zero-based stage index"},
      {"", "stage 99999999999999999999\n", "script line 1: N"},
      // The SDK layer's options.
      {"--geo gdpr", "", "--geo: expected consent, elsewhere or unknown"},
      {"--geo ''", "", "--geo"},
      {"--consent 1301=maybe", "", "--consent: the answer for 1301 is yes or no"},
      {"--ad-fill rewarded=none", "", "--ad-fill: rewarded: expected fill, nodisplay or a non-zero load error code"},
      {"--sdk-fault Social=hang", "", "--sdk-fault: Social: expected throw or silent"},
      {"--dev-build --release", "", "--dev-build and --release exclude each other"},
  };
  for (const auto& c : cases) {
    auto r = RunHeadless(c.args, c.script);
    EXPECT_EQ(r.status, 2) << c.args << " / " << c.script;
    // Only a part of the message is looked for, so the rest of the wording may change freely.
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("STATE"), std::string::npos);  // nothing ran
  }
}

TEST(HeadlessRunner, EveryOutputLineCarriesAKnownPrefix) {
  TempDir pack;
  // A language resource whose font is missing gives an error line; a stage
  // pack root given first overlays the bundled content.
  std::filesystem::create_directories(pack.path() / "Languages");
  // A stream does not create missing directories, so the one above has to exist first.
  std::ofstream(pack.path() / "Languages" / "en.json") << R"({"localizeTarget": 1, "font": "Fonts/none.ttf"})";
  auto r = RunHeadless("--content '" + pack.path().string() + "' --content '" TROVIK_CONTENT_DIR "'", "dump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    // Stops at an empty line, which could carry no prefix.
    ASSERT_GE(line.size(), 2u);
    // Without a space find gives npos, and the whole line is then taken as the prefix.
    const std::string prefix = line.substr(0, line.find(' '));
    EXPECT_TRUE(prefix == "I" || prefix == "W" || prefix == "E" || prefix == "STATE" || prefix == "SCENE" ||
                prefix == "SDK")
        << line;
  }
  // Proves that the missing font was really reported, so the loop above had an error line to
  // check.
  EXPECT_NE(r.out.find("Fonts/none.ttf"), std::string::npos);
}

// The fixture pack comes before the bundled content so that it overlays it; the tests below need
// its stage and objects.
std::string PackArgs() {
  return std::string("--content '") + TROVIK_TEST_FIXTURES + "/stagepack' --content '" TROVIK_CONTENT_DIR "'";
}

TEST(HeadlessRunner, ADirectStageStartBindsTheFacadesAtOnceAndAdsLinesBindNothing) {
  // The two dumps stand on either side of the ads lines, so equal facades in both show that those
  // lines changed no binding.
  auto r = RunHeadless(PackArgs(), "stage 0\nframes 2\ndump\nads ready\nads unready\ndump\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto states = States(r.out);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["facades"], nlohmann::json({{"ads", true}, {"analytics", true}}));
  EXPECT_EQ(states[1]["facades"], nlohmann::json({{"ads", true}, {"analytics", true}}));
  // The stage command finished the SDK start-up before the stage loaded, in
  // the frame the command ran: the same frame count as without SDKs.
  EXPECT_EQ(states[0]["frame"], 4);
  const size_t bind = r.out.find("SDK MobileAds.Initialize []\n");
  ASSERT_NE(bind, std::string::npos) << r.out;
  EXPECT_LT(bind, r.out.find("SCENE Game\n"));
  // The first MobileAds line of all must be this one, so no ads call comes ahead of the
  // initialisation.
  EXPECT_EQ(r.out.find("SDK MobileAds."), bind);
  EXPECT_GT(r.out.find("SDK Analytics.StartEvent"), bind);
  EXPECT_EQ(r.out.find("SDK MobileAds.Initialize", bind + 1), std::string::npos);  // bound once
  // Every initialiser was started and finished inside the command.
  EXPECT_NE(r.out.find("I ___MaxInitializer initialized with optInFlag:"), std::string::npos) << r.out;
  EXPECT_LT(r.out.find("I ___MaxInitializer initialized with optInFlag:"), bind);
}

TEST(HeadlessRunner, TapsAPlayerCannotMakeAreRefusedNamingTheLine) {
  struct Case {
    std::string script, errorPart;
  };
  // Each row fails for a reason that depends on the running stage, not on the form of the line.
  // 1e30 fits a float, so it gets past the number check that stops 1e39 in the table further up
  // and is refused by the view instead.
  const Case cases[] = {
      {"stage 0\nframes 2\ntap Lantern\n", "script line 3: no node \"Lantern\" is shown"},     // hidden
      {"stage 0\nframes 2\ntap EastSign\n", "script line 3: \"EastSign\" is outside the view"},  // off view
      {"stage 0\ntapat 721 10\n", "script line 2: the point (721, 10) is outside the view"},
      {"stage 0\ntapat 1e30 -1e30\n", "script line 2: the point (1e+30, -1e+30) is outside the view"},
      {"stage 0\nframes 2\ndrag Key Hook\n", "script line 3: the item \"Key\" is not held"},
  };
  for (const auto& c : cases) {
    auto r = RunHeadless(PackArgs(), c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
  }
}

TEST(HeadlessRunner, NewlinesInsideATextAreWrittenEscaped) {
  // Declared before the session, as is the save directory, so both outlive it: locals are
  // destroyed in reverse order.
  std::ostringstream out;
  runner::RunnerOptions options;
  TempDir save;
  options.saveDir = save.path();
  runner::RunnerSession session(options, out);
  debug::LogWarning("first\nsecond");
  // The comparison covers the whole stream, so building the session must not write anything of its
  // own.
  EXPECT_EQ(out.str(), "W first\\nsecond\n");
}

}  // namespace
}  // namespace trovik::test
