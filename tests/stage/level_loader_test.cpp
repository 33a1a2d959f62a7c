// Finding stage records by index in the stage list and by name under
// "LevelDatas/": bad indexes, refused records and names that would leave the
// folder give no record, never a crash or a read outside the list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"
#include "stage/level_loader.h"

namespace trovik::test {
namespace {

using TrovikEditor::LevelLoader;
using ::testing::HasSubstr;

class Loader : public StageFixture {};

TEST_F(Loader, AnIndexGivesThatEntryOfTheStageList) {
  auto level = LevelLoader::Load(2);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->_stageNumber, 3);
  EXPECT_EQ(level.get(), Manager().GetGameData().levelDatas[2].get());
}

TEST_F(Loader, AnIndexOutsideTheListGivesNoneWithAWarning) {
  for (int index : {-1, 3, 1000}) {
    Log::Get().Clear();
    EXPECT_FALSE(LevelLoader::Load(index)) << index;
    EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 1u) << index;
  }
}

TEST_F(Loader, ARefusedRecordKeepsItsPlaceAndLoadsAsNone) {
  MakeStageEngine({FixturePath("play_badlist"), FixturePath("play")});
  ASSERT_EQ(Manager().GetGameData().levelCount(), 3);
  EXPECT_FALSE(LevelLoader::Load(1));
  EXPECT_THAT(LinesAt(LogLevel::Warning).at(0), HasSubstr("1"));
  ASSERT_TRUE(LevelLoader::Load(2));
  EXPECT_EQ(LevelLoader::Load(2)->_stageNumber, 2);
}

TEST_F(Loader, ANameLoadsTheRecordUnderTheFolder) {
  auto next = LevelLoader::Load("next");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->_stageNumber, 12);
  ASSERT_TRUE(LevelLoader::Load("next.json"));
  auto inner = LevelLoader::Load("Chapter/inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->_stageNumber, 13);
}

TEST_F(Loader, NamesThatLeaveTheFolderOrNameNothingGiveNone) {
  for (const char* name : {"../GameData", "Chapter/../../GameData", "/etc/passwd", "..\\GameData", "", "missing",
                           "C:/next"}) {
    EXPECT_FALSE(LevelLoader::Load(name)) << name;
  }
  EXPECT_EQ(LevelLoader::ContentPathOf("../GameData"), "");
  EXPECT_EQ(LevelLoader::ContentPathOf("next"), "LevelDatas/next.json");
}

}  // namespace
}  // namespace trovik::test
