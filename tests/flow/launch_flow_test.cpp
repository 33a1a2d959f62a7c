// Whole launches on the bundled sample game (two stages): where the title
// leads for a new player, a returning one and one who has finished the game.
#include <gtest/gtest.h>

#include "flow/flow_run.h"

namespace trovik::flow {
namespace {

using Scenes = std::vector<std::string>;

TEST(LaunchFlow, FirstLaunchPlaysTheOpeningToItsEndThenEntersStageZeroThroughTheLoadingScreen) {
  const std::string script =
      "ads unready\n"  // the recording analytics provider, to see the design events
      "wait 3.2\n"
      "dump\n"         // 0: the opening has begun, no skip button
      "wait 1\n"
      "dump\n"         // 1: still playing, still no skip button
      "wait 40\n"      // far past the end of the opening's timeline
      "dump\n"         // 2: ended: skip button, watched flag saved
      "tap SkipButton\n"
      "wait 5\n"
      "dump\n";        // 3: stage 0
  auto r = e2e::Play(script, Bundled());  // a fresh private data directory
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 4u);
  EXPECT_EQ(r.Scenes(), (Scenes{"SdkLoad", "Title", "Opening", "Load", "Game"}));
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(r.State(i)["scene"], "Opening") << i;
    EXPECT_EQ(r.State(i)["skipButton"], false) << i;
    EXPECT_EQ(r.State(i)["save"]["_isOpeningWatch"], false) << i;
  }
  EXPECT_EQ(r.State(1)["cutscene"]["playing"], true);
  EXPECT_EQ(r.State(2)["cutscene"]["stopped"], true);
  EXPECT_EQ(r.State(2)["skipButton"], true);
  EXPECT_EQ(r.State(2)["save"]["_isOpeningWatch"], true);
  const size_t finish = r.Find("SDK Analytics.DesignEvent [\"CommonEvent:OpeningViewFinish\"]");
  ASSERT_NE(finish, std::string::npos) << r.Dump();
  EXPECT_EQ(r.Count("SDK Analytics.DesignEvent [\"CommonEvent:OpeningViewFinish\"]"), 1u);
  EXPECT_LT(r.Find("SCENE Opening"), finish);
  EXPECT_LT(finish, r.Find("SCENE Load"));
  EXPECT_EQ(r.State(3)["scene"], "Game");
  EXPECT_EQ(r.State(3)["levelNumber"], 0);
  EXPECT_EQ(r.State(3)["stageNumber"], 1);
}

TEST(LaunchFlow, FirstLaunchOffersNoSkipWhileTheOpeningPlays) {
  auto r = e2e::Play("wait 4\ntap SkipButton\n", Bundled());
  EXPECT_EQ(r.status, 2) << r.Dump();
  EXPECT_NE(r.err.find("SkipButton"), std::string::npos) << r.err;
  EXPECT_EQ(r.Scenes().back(), "Opening");
}

// How many stages the bundled game has: its last one cleared, the game is finished.
int BundledStageCount() {
  std::ifstream f(std::filesystem::path(TROVIK_CONTENT_DIR) / "GameData.json");
  return static_cast<int>(nlohmann::json::parse(f, nullptr, false).value("levelDatas", nlohmann::json::array()).size());
}

TEST(LaunchFlow, TheTitleRoutesAReturningPlayerByProgress) {
  struct Case {
    const char* what;
    json save;
    Scenes scenes;
    json levelNumber;
  };
  const Case cases[] = {
      {"opening watched, nothing cleared: stage 0 through the loading screen",
       {{"_isOpeningWatch", true}, {"_progress", 0}},
       {"SdkLoad", "Title", "Load", "Game"},
       0},
      {"second launch: straight to the first uncleared stage",
       {{"_isOpeningWatch", true}, {"_progress", 1}},
       {"SdkLoad", "Title", "Load", "Game"},
       1},
      {"finished game: stage select",
       {{"_isOpeningWatch", true}, {"_progress", BundledStageCount()}},
       {"SdkLoad", "Title", "Select"},
       nullptr},
  };
  for (const auto& c : cases) {
    e2e::SaveDir save(c.save);
    auto r = e2e::Play("wait 8\ndump\n", Bundled(save.path()));
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.Dump();
    EXPECT_EQ(r.Scenes(), c.scenes) << c.what;
    EXPECT_EQ(r.State(0)["scene"], c.scenes.back()) << c.what;
    if (!c.levelNumber.is_null()) {
      EXPECT_EQ(r.State(0)["levelNumber"], c.levelNumber) << c.what;
    }
    EXPECT_FALSE(r.Has("SCENE Opening")) << c.what;
  }
}

TEST(LaunchFlow, OfflineAtLaunchHoldsTheOpeningBackUntilOnline) {
  const std::string script =
      "wait 6\n"
      "dump\n"
      "online\n"
      "wait 0.6\n"  // the SDKs start once online
      "dump\n";
  auto r = e2e::Play(script, Bundled({}, {"--offline"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["scene"], "SdkLoad");
  EXPECT_EQ(r.State(0)["offlineBanner"], true);
  EXPECT_EQ(r.State(1)["scene"], "Opening");
  EXPECT_EQ(r.State(1)["offlineBanner"], false);
  EXPECT_EQ(r.Scenes(), (Scenes{"SdkLoad", "Title", "Opening"}));
}

}  // namespace
}  // namespace trovik::flow
