// The command-line checks the headless runner and the game window share.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/runner/option_checks.h"
#include "support/engine_fixture.h"

namespace trovik::runner {
namespace {

TEST(SafeAreaInsets, FourNonNegativeInsetsThatLeaveRoomAreRead) {
  const auto insets = ParseSafeAreaInsets("10,20.5,30,0", 720, 1280);
  ASSERT_TRUE(insets);
  EXPECT_EQ(insets->left, 10);
  EXPECT_EQ(insets->right, 20.5f);
  EXPECT_EQ(insets->top, 30);
  EXPECT_EQ(insets->bottom, 0);
}

TEST(SafeAreaInsets, AnythingElseIsRefused) {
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
  for (const char* start : {"boot", "Title", "Opening", "Load", "Select", "Game", "Ending", "LastStageOpening",
                            "LastStageOpening2", "Ending2"})
    EXPECT_EQ(CheckStartScene(start), "") << start;
  EXPECT_EQ(CheckStartScene("Nowhere"),
            "--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
            "LastStageOpening, LastStageOpening2, Ending2), got \"Nowhere\"");
  EXPECT_NE(CheckStartScene("Boot"), "");
}

TEST(ContentRoots, EachMustBeADirectory) {
  test::TempDir dir;
  EXPECT_EQ(CheckContentRoots({}), "");
  EXPECT_EQ(CheckContentRoots({dir.path(), dir.path()}), "");
  const auto missing = dir.path() / "missing";
  EXPECT_EQ(CheckContentRoots({dir.path(), missing}), "--content: \"" + missing.string() + "\" is not a directory");
}

}  // namespace
}  // namespace trovik::runner
