// The random-mode draw the next-stage step uses: the fixed pool of indices 2
// to 69 without 29 and 30, never the previous pick, and on a stage list too
// short for that pool only indices the list has.
#include <set>

#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"

namespace trovik::test {
namespace {

class RandomDraw : public StageFixture {
 protected:
  std::vector<int> Draws(int n) {
    std::vector<int> picks;
    for (int i = 0; i < n; ++i) picks.push_back(RandomStageManager::Instance()->GetRandomStage());
    return picks;
  }
};

TEST_F(RandomDraw, LongListDrawsTheWholeFixedPoolAndNothingElse) {
  MakeStageEngine({FixturePath("play_random"), FixturePath("play")});
  ASSERT_EQ(Manager().GetGameData().levelCount(), 72);
  const auto picks = Draws(3000);
  std::set<int> seen;
  int previous = -1;
  for (int r : picks) {
    ASSERT_GE(r, 2);
    ASSERT_LE(r, 69);
    ASSERT_NE(r, 29);
    ASSERT_NE(r, 30);
    ASSERT_NE(r, previous);
    previous = r;
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 66u);  // every pool index comes up
  EXPECT_TRUE(LinesAt(LogLevel::Warning).empty());
}

TEST_F(RandomDraw, ShortListDrawsOnlyIndicesItHas) {
  // Three stages: of the pool only index 2 exists, so it is drawn every time,
  // even right after itself, and without a warning.
  const auto picks = Draws(20);
  for (int r : picks) EXPECT_EQ(r, 2);
  EXPECT_TRUE(LinesAt(LogLevel::Warning).empty());
}

TEST_F(RandomDraw, NextStageInRandomModeEntersTheDrawnStageThroughTheLoadingScreen) {
  MakeStageEngine({FixturePath("play_random"), FixturePath("play")});
  RandomStageManager::Instance()->RandomModeActivate();
  LevelManager::LevelNumber = 0;
  for (int i = 0; i < 30; ++i) {
    const int previous = LevelManager::LevelNumber;
    RandomStageManager::Instance()->NextStage();
    EXPECT_NE(LevelManager::LevelNumber, previous);
    EXPECT_NE(LevelManager::LevelNumber, 29);
    EXPECT_NE(LevelManager::LevelNumber, 30);
    EXPECT_EQ(RandomStageManager::Instance()->LevelNumber(), LevelManager::LevelNumber);
  }
  StepFrames(1);
  EXPECT_EQ(engine->activeScene().name, "Load");
}

}  // namespace
}  // namespace trovik::test
