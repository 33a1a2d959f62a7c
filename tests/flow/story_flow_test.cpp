// The story's cutscenes where a player meets them, through trovik-headless:
// on the bundled game (twelve stages, its game data naming the points) each
// cutscene at its point, played with the stages' own solutions, and the three
// endings in order; on the 72-stage pack, whose game data names none, the old
// numbers.
#include <string>
#include <vector>

#include "flow/flow_run.h"
#include "sample/sample_content.h"

namespace trovik::flow {
namespace {

using e2e::SaveDir;
using Scenes = std::vector<std::string>;

// The shipped solution of a stage: it starts with its "stage N" line and ends
// on the clear.
std::string Solution(const std::string& stem) {
  return sample::ReadText(std::filesystem::path(TROVIK_CONTENT_DIR) / "Solutions" / (stem + ".txt"));
}

const std::string kNext = "tap GameClearWindow/NextButton\nwait 1.2\ndump\n";
// Opens stage select on the page of stage index `index` and taps its button.
std::string SelectTap(int index) {
  return "stage " + std::to_string(index) + "\nscene Select\nwait 0.5\ntap StageButton" + std::to_string(index + 1) +
         "\nwait 1.2\ndump\n";
}

struct Point {
  const char* name;
  bool pack;           // the 72-stage pack (no points named) instead of the bundled game
  int progress;
  std::string script;  // ends with a dump
  Scenes last;         // the last scenes loaded
  int levelNumber;     // in the last dump
};
void PrintTo(const Point& p, std::ostream* os) { *os << p.name; }

const Point kPoints[] = {
    {"OpeningAtFirstLaunch", false, 0, "wait 5\ndump\n", {"Title", "Opening"}, -1},
    {"OrdinaryStageHasNone", false, 12, Solution("stage007") + kNext, {"Game", "Load", "Game"}, 7},
    {"LastStageOpeningBeforeStage6", false, 12, Solution("stage005") + kNext, {"Load", "LastStageOpening"}, 5},
    {"EndingAfterStage6", false, 12, Solution("stage006"), {"Game", "Ending"}, 6},
    {"LastStageOpening2BeforeStage11", false, 12, Solution("stage010") + kNext, {"Load", "LastStageOpening2"}, 10},
    {"Ending2AfterStage11", false, 12, Solution("stage011"), {"Game", "Ending2"}, 11},
    {"FinalEndingAfterStage12", false, 12, Solution("stage012"), {"Game", "FinalEnding"}, 12},
    {"SelectOpensStage6WithLastStageOpening", false, 12, SelectTap(5), {"Select", "LastStageOpening"}, 5},
    {"SelectOpensStage11WithLastStageOpening2", false, 12, SelectTap(10), {"Select", "LastStageOpening2"}, 10},
    {"SelectOpensOtherStagesDirectly", false, 12, SelectTap(11), {"Select", "Load", "Game"}, 11},
    // Without points in the game data: the 72-stage game's numbers.
    {"PackBeforeIndex29", true, 72, "stage 28\nframes 2\ntap Goal\nframes 30\n" + kNext, {"Load", "LastStageOpening"}, 29},
    {"PackBeforeIndex71", true, 72, "stage 70\nframes 2\ntap Goal\nframes 30\n" + kNext, {"Load", "LastStageOpening2"}, 71},
    {"PackEndingAfterStage30", true, 72, "stage 29\nframes 2\ntap Goal\nframes 2\ndump\n", {"Game", "Ending"}, 30},
    {"PackEnding2AfterStage72", true, 72, "stage 71\nframes 2\ntap Goal\nframes 2\ndump\n", {"Game", "Ending2"}, 72},
    {"PackSelectIndex29", true, 72, SelectTap(29), {"Select", "LastStageOpening"}, 29},
    {"PackSelectIndex59", true, 72, SelectTap(59), {"Select", "LastStageOpening2"}, 59},
    {"PackSelectIndex5IsOrdinary", true, 72, SelectTap(5), {"Select", "Load", "Game"}, 5},
    {"PackStageSixIsOrdinary", true, 72, "stage 5\nframes 2\ntap Goal\nframes 30\n" + kNext, {"Game", "Load", "Game"}, 6},
};

class StoryPoint : public ::testing::TestWithParam<Point> {};

TEST_P(StoryPoint, TheCutsceneComesAtItsPoint) {
  const Point& p = GetParam();
  SaveDir save(e2e::json{{"_progress", p.progress}});
  const e2e::Output r = e2e::Play(p.script, save.launch(p.pack ? std::vector<std::string>{e2e::PackRoot()}
                                                               : std::vector<std::string>{}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_FALSE(r.states.empty()) << r.Dump();
  const Scenes scenes = r.Scenes();
  ASSERT_GE(scenes.size(), p.last.size()) << r.Dump();
  EXPECT_EQ(Scenes(scenes.end() - static_cast<long>(p.last.size()), scenes.end()), p.last) << r.Dump();
  EXPECT_EQ(r.states.back()["scene"], p.last.back());
  EXPECT_EQ(r.states.back()["levelNumber"], p.levelNumber);
  EXPECT_EQ(r.Starting("E "), std::vector<std::string>{}) << r.Dump();
}

INSTANTIATE_TEST_SUITE_P(Points, StoryPoint, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.name); });

// One player through the second half of the bundled game: stage 6 and Ending
// with the first review question, on to stage 7; stage 11 and Ending2 with the
// second, on to stage 12; stage 12 and the final ending with its panel, then
// back to the stage list.
TEST(StoryEndings, EndingThenEnding2ThenTheFinalEnding) {
  const auto en = sample::ReadContentJson("Languages/en.json");
  SaveDir save(e2e::json{{"_progress", 5}});
  const std::string ending = "wait 14\ndump\ntap SkipButton\nwait 2\ndump\n";
  const std::string script = Solution("stage006") + ending + Solution("stage011") + ending + Solution("stage012") +
                             "wait 14\ndump\ntap BackButton\nwait 1\ndump\n";
  const e2e::Output r = e2e::Play(script, save.launch({}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 9u) << r.Dump();
  EXPECT_EQ(r.Starting("E "), std::vector<std::string>{}) << r.Dump();

  struct Ending {
    size_t dump;  // at the end of its timeline
    const char* scene;
    const char* controller;
    const char* question;  // the review text, or none for the final ending
    const char* flag;
    int leadsTo;  // the stage index entered after it
  };
  const Ending endings[] = {
      {1, "Ending", "EndingSceneManager", "review1Text", "_isEndingWatch", 6},
      {4, "Ending2", "EndingScene2Manager", "review2Text", "_isEndingWatch2", 11},
      {7, "FinalEnding", "EndingSceneManager3", nullptr, "_isQuellinConnect", -1},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.scene);
    const auto& at = r.State(e.dump);
    EXPECT_EQ(r.State(e.dump - 1)["scene"], e.scene) << "straight from the clear";
    EXPECT_EQ(at["scene"], e.scene);
    EXPECT_EQ(at["cutscene"]["controller"], e.controller);
    EXPECT_EQ(at["cutscene"]["stopped"], true);
    EXPECT_EQ(at["save"][e.flag], true);
    if (e.question) {
      EXPECT_EQ(at["cutscene"]["reviewPanel"], true);
      EXPECT_EQ(at["cutscene"]["texts"]["reviewText"], en[e.question]);
      EXPECT_EQ(r.State(e.dump + 1)["scene"], "Game");
      EXPECT_EQ(r.State(e.dump + 1)["levelNumber"], e.leadsTo);
    } else {
      EXPECT_EQ(at["cutscene"]["appPanel"], true);
      EXPECT_EQ(r.State(e.dump + 1)["scene"], "Select");
    }
  }
  // Each ending's flag was not yet set when the one before it ended.
  EXPECT_EQ(r.State(1)["save"]["_isEndingWatch2"], false);
  EXPECT_EQ(r.State(4)["save"]["_isQuellinConnect"], false);
  EXPECT_EQ(r.State(8)["save"]["_progress"], 12);
  EXPECT_EQ(r.Count("I 11ステージクリア"), 1u) << r.Dump();
}

}  // namespace
}  // namespace trovik::flow
