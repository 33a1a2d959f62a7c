// The shipped cutscene scenes as a player meets them, through trovik-headless:
// each one's skip rule, watched flag and target, the review panel, the final
// ending's panel with its buttons, and its first and later viewings.
#include <ostream>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_run.h"

namespace trovik::e2e {
namespace {

// Every shipped timeline ends within this many seconds of its scene's start.
constexpr const char* kPastTheEnd = "wait 14";

// A file that can't be opened leaves the text empty, and json::parse throws on empty text, so a
// wrong path ends the test with an exception instead of comparing against null values.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

json Content(const std::string& relative) { return ReadJson(fs::path(TROVIK_CONTENT_DIR) / relative); }

// A run of the bundled game opened directly in a scene, with this progress.
struct CutsceneRun {
  // Declared before `out` and kept as a member, so the data directory exists before the process
  // starts and File() can still read it after the process has ended.
  SaveDir save;
  Output out;
  // `progress` holds only the members that differ: SaveDir marks the tutorials watched and
  // WriteSave fills in the rest with every cutscene unwatched, so an empty object means a
  // returning player who has seen no cutscene.
  CutsceneRun(const std::string& scene, const json& progress, const std::string& script, const std::string& lang = "en")
      : save(progress) {
    // The empty root list drops the stage pack that launch() would add by default, which leaves
    // the bundled content as the only root.
    Launch l = save.launch({});
    l.lang = lang;
    l.extraArgs = {"--start", scene};
    out = Play(script, l);
  }
  // Reads the file on disk, so a flag set only in the running game's memory doesn't pass.
  json File() const { return ReadJson(save.path() / "SaveData"); }
};

struct Cutscene {
  const char* scene;
  const char* flag;      // the save member its end sets
  bool skipOnReplay;     // skip button from the start once watched
  int writesAtTheEnd;    // progress-file writes when the timeline stops (first viewing)
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const Cutscene& c, std::ostream* os) { *os << c.scene; }

const Cutscene kCutscenes[] = {
    {"Opening", "_isOpeningWatch", true, 1},
    {"LastStageOpening", "_isLastStageWatch", true, 1},
    {"LastStageOpening2", "_isLastStageWatch2", true, 1},
    {"Ending", "_isEndingWatch", false, 1},
    {"Ending2", "_isEndingWatch2", false, 1},
    {"FinalEnding", "_isQuellinConnect", false, 2},  // a second save for the flag
};

class EachCutscene : public ::testing::TestWithParam<Cutscene> {};

// Both dumps come from one process: at 1 second the timeline is still running, and 14 seconds
// later it has stopped. The skip button, the flag and the write count are compared across that
// gap.
TEST_P(EachCutscene, FirstViewingHasNoSkipUntilItsEndThenSavesItsFlag) {
  const Cutscene& c = GetParam();
  CutsceneRun run(c.scene, json::object(), std::string("wait 1\ndump\n") + kPastTheEnd + "\ndump\n");
  ASSERT_EQ(run.out.status, 0) << run.out.Dump();
  ASSERT_EQ(run.out.states.size(), 2u) << run.out.Dump();
  const json& during = run.out.State(0);
  const json& after = run.out.State(1);
  EXPECT_EQ(during["scene"], c.scene);
  EXPECT_EQ(during["skipButton"], false);
  EXPECT_EQ(during["cutscene"]["playing"], true);
  EXPECT_EQ(during["save"][c.flag], false);
  EXPECT_EQ(after["skipButton"], true);
  EXPECT_EQ(after["cutscene"]["stopped"], true);
  EXPECT_EQ(after["save"][c.flag], true);
  EXPECT_EQ(run.File()[c.flag], true);
  // The difference leaves out writes made before the first dump, such as those at start-up.
  // FinalEnding must add 2 here and every other row 1.
  EXPECT_EQ(after["saveWrites"].get<int>() - during["saveWrites"].get<int>(), c.writesAtTheEnd);
  EXPECT_EQ(run.out.err, "");
}

// Setting the scene's own flag makes this a replay. The dump at 1 second comes well before the
// end, so a skip button seen in it was there without waiting for the timeline to stop.
TEST_P(EachCutscene, ReplaySkipRuleAndALeaveBeforeTheEndSavesNothing) {
  const Cutscene& c = GetParam();
  CutsceneRun run(c.scene, {{c.flag, true}}, "wait 1\ndump\n");
  ASSERT_EQ(run.out.states.size(), 1u) << run.out.Dump();
  const json& s = run.out.State(0);
  EXPECT_EQ(s["skipButton"], c.skipOnReplay);
  // The endings stop here, because they have no skip button to tap this early.
  if (!c.skipOnReplay) return;
  // Leaving at once: no flag change, no write beyond the start-up's own.
  CutsceneRun left(c.scene, {{c.flag, true}}, "wait 1\ndump\ntap SkipButton\nframes 2\ndump\n");
  ASSERT_EQ(left.out.states.size(), 2u) << left.out.Dump();
  // The first dump already counts the start-up writes, so equal numbers mean that leaving wrote
  // nothing.
  EXPECT_EQ(left.out.State(1)["saveWrites"], left.out.State(0)["saveWrites"]);
  EXPECT_NE(left.out.State(1)["scene"], c.scene);
}

TEST_P(EachCutscene, SoundOffPlaysTheCutsceneAudioSilently) {
  const Cutscene& c = GetParam();
  // The run with sound on is the control: it must report 1.0, so a volume stuck at 0 fails too.
  for (const bool sound : {true, false}) {
    CutsceneRun run(c.scene, {{"_isSoundEnabled", sound}}, "wait 1\ndump\n");
    ASSERT_EQ(run.out.states.size(), 1u) << run.out.Dump();
    EXPECT_EQ(run.out.State(0)["cutscene"]["volume"], sound ? 1.0 : 0.0) << "sound " << sound;
  }
}

// The scene name becomes the suffix of the test's name. GoogleTest accepts only letters, digits
// and underscores there and rejects duplicates, so each row needs its own scene name.
INSTANTIATE_TEST_SUITE_P(Cutscenes, EachCutscene, ::testing::ValuesIn(kCutscenes),
                         [](const auto& info) { return std::string(info.param.scene); });

// Where each cutscene leads once left after its end.
TEST(CutsceneTargets, LeavingAfterTheEndGoesOnAsEachSceneSays) {
  struct Case {
    const char* scene;
    json progress;
    std::vector<std::string> next;  // scenes after the cutscene
    int levelNumber;
  };
  const std::vector<Case> cases = {
      // A first opening enters stage index 0 through the loading screen.
      {"Opening", json::object(), {"Load", "Game"}, 0},
      // A replay returns to stage select without it.
      {"Opening", {{"_isOpeningWatch", true}}, {"Select"}, 0},
      {"LastStageOpening", json::object(), {"Load", "Game"}, 0},
      {"LastStageOpening2", json::object(), {"Load", "Game"}, 0},
      {"Ending", json::object(), {"Load", "Game"}, 0},
      {"Ending2", json::object(), {"Load", "Game"}, 0},
      {"FinalEnding", json::object(), {"Load", "Game"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.progress.dump());
    // Stage index 0 is chosen first, as the stage flow would have done.
    CutsceneRun run("Select", c.progress,
            std::string("stage 0\nscene ") + c.scene + "\n" + kPastTheEnd + "\ntap SkipButton\nwait 2\ndump\n");
    ASSERT_EQ(run.out.states.size(), 1u) << run.out.Dump();
    const auto scenes = run.out.Scenes();
    // The run starts in Select, so its list reads like Select, Opening, Load, Game. Taking what
    // follows the first match leaves Load, Game to compare, and an extra scene at the end fails as
    // well.
    const auto at = std::find(scenes.begin(), scenes.end(), c.scene);
    // Without this check a missing scene would make `at + 1` below step past the end of the list.
    ASSERT_NE(at, scenes.end()) << run.out.Dump();
    EXPECT_EQ(std::vector<std::string>(at + 1, scenes.end()), c.next) << run.out.Dump();
    EXPECT_EQ(run.out.State(0)["levelNumber"], c.levelNumber);
  }
}

TEST(OpeningFlow, FirstLaunchSendsTheFinishEventOnceAtTheEnd) {
  const std::string finished = R"(SDK Analytics.DesignEvent ["CommonEvent:OpeningViewFinish"])";
  // Nothing writes a progress file into this directory, unlike SaveDir, and no --start is passed,
  // so the game itself has to choose Opening as on a first launch.
  test::TempDir fresh;
  Launch l;
  l.roots = {};
  l.saveDir = fresh.path();
  // The first ads line binds the recording analytics provider.
  const Output out = Play("ads unready\nwait 5\ndump\nwait 12\ndump\ntap SkipButton\nwait 2\ndump\n", l);
  ASSERT_EQ(out.states.size(), 3u) << out.Dump();
  EXPECT_EQ(out.State(0)["scene"], "Opening");
  EXPECT_EQ(out.State(0)["skipButton"], false);
  size_t firstDump = 0;
  while (firstDump < out.lines.size() && out.lines[firstDump].rfind("STATE ", 0) != 0) ++firstDump;
  EXPECT_GT(out.Find(finished), firstDump) << "sent only once the timeline has stopped";
  EXPECT_EQ(out.State(1)["skipButton"], true);
  // Find gives npos for a line that isn't there, and npos also passes the order check above, so
  // this count is what shows that the event was sent, and sent once over the whole run.
  EXPECT_EQ(out.Count(finished), 1u) << out.Dump();
  EXPECT_EQ(out.State(2)["scene"], "Game");
  EXPECT_EQ(out.State(2)["levelNumber"], 0);

  // A replay sends nothing.
  CutsceneRun replay("Opening", {{"_isOpeningWatch", true}}, std::string("ads unready\n") + kPastTheEnd + "\n");
  EXPECT_EQ(replay.out.Count(finished), 0u) << replay.out.Dump();
}

TEST(ReviewEnding, ThePanelAsksInThePlayersLanguageAndOpensTheStorePage) {
  for (const std::string lang : {"en", "ja", "ko"}) {
    SCOPED_TRACE(lang);
    const json texts = Content("Languages/" + lang + ".json");
    CutsceneRun run("Ending", json::object(), std::string("wait 1\ndump\n") + kPastTheEnd + "\ndump\ntap YesButton\nframes 1\n", lang);
    ASSERT_EQ(run.out.states.size(), 2u) << run.out.Dump();
    EXPECT_EQ(run.out.State(0)["cutscene"]["reviewPanel"], false);
    const json& c = run.out.State(1)["cutscene"];
    EXPECT_EQ(c["reviewPanel"], true);
    EXPECT_EQ(c["texts"]["reviewText"], texts["review1Text"]);
    EXPECT_EQ(c["texts"]["reviewYesText"], texts["reviewYesText"]);
    EXPECT_EQ(c["texts"]["reviewNoText"], texts["reviewNoText"]);
    const std::string page = Content("Settings/OutsideLinks.json")["reviewStorePage"];
    // The argument list is built as JSON and dumped, so quoting and escaping come out right for
    // whatever page the settings hold.
    EXPECT_TRUE(run.out.Has("SDK OpenLink.Open " + json::array({page}).dump())) << run.out.Dump();
  }
}

TEST(ReviewEnding, SecondEndingAsksWithItsOwnTextAndSavesItsFlag) {
  const json texts = Content("Languages/en.json");
  SaveDir save;
  Launch l = save.launch({});
  l.extraArgs = {"--start", "Select"};
  const Output out = Play(std::string("stage 0\nscene Ending2\nwait 1\ndump\n") + kPastTheEnd +
                              "\ndump\ntap SkipButton\nwait 2\ndump\n",
                          l);
  ASSERT_EQ(out.states.size(), 3u) << out.Dump();
  EXPECT_EQ(out.State(0)["cutscene"]["controller"], "EndingScene2Manager");
  EXPECT_EQ(out.State(0)["skipButton"], false);
  const json& end = out.State(1);
  EXPECT_EQ(end["skipButton"], true);
  EXPECT_EQ(end["cutscene"]["reviewPanel"], true);
  EXPECT_EQ(end["cutscene"]["texts"]["reviewText"], texts["review2Text"]);
  EXPECT_EQ(end["save"]["_isEndingWatch2"], true);
  // Both flags start false and only `_isEndingWatch2` may change, so a second ending that also set
  // the first one's flag fails here.
  EXPECT_EQ(end["save"]["_isEndingWatch"], false);
  EXPECT_EQ(end["saveWrites"].get<int>() - out.State(0)["saveWrites"].get<int>(), 1);
  EXPECT_FALSE(out.Has("I QuellinConnectセーブ"));
  const auto scenes = out.Scenes();
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(scenes.end() - 2, scenes.end()), (std::vector<std::string>{"Load", "Game"}));
}

TEST(FinalEnding, FirstViewingSavesTwiceLaterViewingsOnce) {
  struct Case {
    bool connected;
    const char* line;
    // The shorter line is a prefix of the longer one. Count compares whole lines, so neither is
    // mistaken for the other, which a prefix search would do.
    const char* notLine;
    int writes;
  };
  const Case cases[] = {
      {false, "I QuellinConnectセーブ", "I QuellinConnectセーブ済み", 2},
      {true, "I QuellinConnectセーブ済み", "I QuellinConnectセーブ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connected);
    CutsceneRun run("FinalEnding", {{"_isQuellinConnect", c.connected}, {"_isEndingWatch2", true}},
            std::string("wait 1\ndump\n") + kPastTheEnd + "\ndump\n");
    ASSERT_EQ(run.out.states.size(), 2u) << run.out.Dump();
    EXPECT_EQ(run.out.State(0)["cutscene"]["appPanel"], false);
    EXPECT_EQ(run.out.State(1)["cutscene"]["appPanel"], true);
    EXPECT_EQ(run.out.Count(c.line), 1u) << run.out.Dump();
    EXPECT_EQ(run.out.Count(c.notLine), 0u);
    EXPECT_EQ(run.out.State(1)["saveWrites"].get<int>() - run.out.State(0)["saveWrites"].get<int>(), c.writes);
    EXPECT_EQ(run.File()["_isQuellinConnect"], true);
  }
}

TEST(FinalEnding, PanelTextsAndButtons) {
  const json links = Content("Settings/OutsideLinks.json");
  const json en = Content("Languages/en.json");
  // `links` is const, and reading an absent key from a const json object is undefined, so each key
  // passed here has to exist in the settings file.
  auto open = [&](const char* key) { return "SDK OpenLink.Open " + json::array({links[key]}).dump(); };
  struct Case {
    const char* button;
    std::string line;  // what the tap reaches outside
  };
  const std::vector<Case> cases = {
      {"StoreButton", open("siblingGooglePlay")},
      {"AppStoreButton", open("siblingAppleStore")},
      {"HpButton", open("studioWebPage")},
      {"FollowButton", open("finalEndingFollowPage")},
      {"ReviewButton", "SDK StoreReview.RequestReviewFlow []"},
      {"BackButton", "SDK MobileAds.HideMRec []"},
  };
  // If both settings held the same page, the FollowButton case couldn't tell which of them the
  // button opens.
  EXPECT_NE(links["finalEndingFollowPage"], links["studioFollowPage"]);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    CutsceneRun run("FinalEnding", json::object(), std::string("ads unready\n") + kPastTheEnd + "\ndump\ntap " + c.button + "\nwait 1\ndump\n");
    ASSERT_EQ(run.out.states.size(), 2u) << run.out.Dump();
    const json& texts = run.out.State(0)["cutscene"]["texts"];
    EXPECT_EQ(texts["_toQuellinText"], en["toQuellinText"]);
    EXPECT_EQ(texts["_lastReviewText"], en["lastReviewText"]);
    const size_t reached = run.out.Find(c.line);
    ASSERT_NE(reached, std::string::npos) << run.out.Dump();
    EXPECT_EQ(run.out.Count(R"(SDK ProgressionAnalyticsSdk.NewDesignEvent ["button:click"])"), 1u);
    // BackButton is the one that leaves; for the other five the scene must still be FinalEnding a
    // second after the tap.
    const bool leaves = std::string(c.button) == "BackButton";
    EXPECT_EQ(run.out.State(1)["scene"], leaves ? "Select" : "FinalEnding");
  }
}

TEST(FinalEnding, RandomButtonStartsTheRandomMode) {
  CutsceneRun run("FinalEnding", json::object(), std::string(kPastTheEnd) + "\ntap RandomButton\nwait 2\ndump\n");
  ASSERT_EQ(run.out.states.size(), 1u) << run.out.Dump();
  const auto scenes = run.out.Scenes();
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[scenes.size() - 2], "Load");
  EXPECT_EQ(scenes.back(), "Game");
  // Load then Game is also what leaving by the skip button gives, so this log line is what tells
  // the random mode apart.
  EXPECT_TRUE(run.out.Has("I Scene: Game - IsRandomModeActive: True")) << run.out.Dump();
}

}  // namespace
}  // namespace trovik::e2e
