// The cutscene points of the game data: the authored members, the 72-stage
// game's numbers where a record names none, and a wrong member reported with
// its number kept.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/game_data.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

using TrovikEditor::GameData;

// Gathers the seven numbers in one comparable value, so a single EXPECT_EQ checks them together
// and a case also fails when a number it does not name has moved.
struct Points {
  int endingStage, ending2Stage, finalEndingStage;
  int lastStageOpeningIndex, lastStageOpening2Index;
  int selectLastStageOpeningIndex, selectLastStageOpening2Index;
  bool operator==(const Points&) const = default;
};

// The braces fill Points by position and the fields are plain ints, so a swapped pair here would
// still compile. Keep this order in step with the declaration.
Points Of(const GameData& d) {
  return {d.endingStage,           d.ending2Stage,           d.finalEndingStage,           d.lastStageOpeningIndex,
          d.lastStageOpening2Index, d.selectLastStageOpeningIndex, d.selectLastStageOpening2Index};
}

// Filled in the order Points declares its fields. The expected error lines below quote the same
// numbers (30, 72, 0, 29), so a changed default has to be changed there as well.
constexpr Points kDefaults{30, 72, 0, 29, 71, 29, 59};

struct Case {
  const char* name;
  // A non-empty text has to start with a comma, because it lands directly after "levelDatas":[]
  // and before the closing brace.
  const char* members;  // spliced into the record after the stage list
  Points points;
  std::vector<std::string> errors;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A null member counts as unnamed and reports nothing, and -1 is taken as it stands. 4294967296 is
// whole, but it is 2 to the 32nd and does not fit an int, so it is reported like the wrong types.
const Case kCases[] = {
    {"NoneNamed", "", kDefaults, {}},
    {"NullKeepsTheDefault", R"(,"endingStage":null)", kDefaults, {}},
    {"AllNamed",
     R"(,"endingStage":6,"ending2Stage":11,"finalEndingStage":12,"lastStageOpeningIndex":5,)"
     R"("lastStageOpening2Index":10,"selectLastStageOpeningIndex":4,"selectLastStageOpening2Index":9)",
     {6, 11, 12, 5, 10, 4, 9},
     {}},
    {"SomeNamed", R"(,"finalEndingStage":3,"lastStageOpening2Index":-1)", {30, 72, 3, 29, -1, 29, 59}, {}},
    {"WrongTypesAreReportedAndKeepTheirNumber",
     R"(,"endingStage":"6","ending2Stage":11.5,"finalEndingStage":true,"lastStageOpeningIndex":4294967296)",
     kDefaults,
     {R"(Game data "GameData.json": endingStage: expected a whole number; 30 stays)",
      R"(Game data "GameData.json": ending2Stage: expected a whole number; 72 stays)",
      R"(Game data "GameData.json": finalEndingStage: expected a whole number; 0 stays)",
      R"(Game data "GameData.json": lastStageOpeningIndex: expected a whole number; 29 stays)"}},
};

class GameDataPoints : public EngineFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(GameDataPoints, AreReadWithTheOldNumbersAsDefaults) {
  const Case& c = GetParam();
  TempDir root;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the engine is made.
  std::ofstream(root.path() / "GameData.json") << R"({"levelDatas":[])" << c.members << "}";
  MakeEngine({root.path()});
  // Cleared after the engine is made, so ErrorLines holds what the load itself reports.
  Log::Get().Clear();
  const auto data = GameData::Load(engine->resources(), "GameData.json");
  EXPECT_EQ(Of(*data), c.points);
  EXPECT_EQ(ErrorLines(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Members, GameDataPoints, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ShippedGameData : public EngineFixture {};

// The shipped game names its own points: every one inside its stage list.
TEST_F(ShippedGameData, TheShippedGameNamesPointsInsideItsStageList) {
  MakeEngine({TROVIK_CONTENT_DIR});
  Log::Get().Clear();
  const auto data = GameData::Load(engine->resources(), "GameData.json");
  const int count = data->levelCount();
  // Stops here on an empty list, since no stage number or index could lie inside it.
  ASSERT_GT(count, 0);
  const Points p = Of(*data);
  // Stage numbers count from 1, so the last valid one equals the count.
  for (int stage : {p.endingStage, p.ending2Stage, p.finalEndingStage}) {
    EXPECT_GE(stage, 1);
    EXPECT_LE(stage, count);
  }
  // Indices count from 0, so the last valid one is the count minus one: in a 72-stage game, index
  // 71 is stage 72.
  for (int index : {p.lastStageOpeningIndex, p.lastStageOpening2Index, p.selectLastStageOpeningIndex,
                    p.selectLastStageOpening2Index}) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, count);
  }
  EXPECT_EQ(data->finalEndingStage, count) << "the final ending follows the last stage";
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trovik::test
