// explain: the dependency graph's text, its marks, and the drawn picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/check/local_commands.h"
#include "app/check/puzzle_graph.h"
#include "app/check/stage_ref.h"
#include "app/check/stage_validation.h"
#include "support/engine_fixture.h"

namespace trovik::check {
namespace {

// The index is passed as text, the way a command line would give it, and one stage is expected
// back. If resolving fails, the error is recorded as a test failure and an empty StageRef is
// returned instead of calling front() on nothing.
StageRef ExplainStage(int index) {
  std::string error;
  auto stages = ResolveStages({std::to_string(index)},
                              {std::filesystem::path(TROVIK_TEST_FIXTURES) / "check" / "v_pack", TROVIK_CONTENT_DIR},
                              error);
  EXPECT_TRUE(stages) << error;
  return stages ? stages->front() : StageRef{};
}

// Goes the whole way from stage file to graph: validation supplies the level, the index is built
// over it, reach is computed from the index, and the graph takes both.
PuzzleGraph GraphOf(int index) {
  const StageValidation v = ValidateStage(ExplainStage(index));
  EXPECT_TRUE(v.level);
  const StageIndex stageIndex(*v.level);
  return BuildPuzzleGraph(stageIndex, ComputeReach(stageIndex));
}

TEST(ExplainGraph, CleanStageChainsTapDropBranchAndClear) {
  const PuzzleGraph g = GraphOf(0);
  EXPECT_NE(g.text.find("tap Box [state 0, list 0]"), std::string::npos) << g.text;
  EXPECT_NE(g.text.find("then: gives Key"), std::string::npos) << g.text;
  EXPECT_NE(g.text.find("drop Key on Door [state 0, list 0]"), std::string::npos) << g.text;
  EXPECT_NE(g.text.find("needs: holds Key"), std::string::npos) << g.text;
  EXPECT_NE(g.text.find("branch: if Lamp in state 1 -> list 1, else -> list 2"), std::string::npos) << g.text;
  // One string across four lines, so the order of place, needs and effect is checked as well.
  // State 1, list 0 in the heading is the same pair of zero-based indices as in the path below it.
  EXPECT_NE(g.text.find("tap Door [state 1, list 0]\n  at _stageObjects[2]._stageObjectEventResource[1]._eventResources[0]\n  needs: Door in state 1\n  then: clears the stage"), std::string::npos) << g.text;
  EXPECT_NE(g.text.find("marks: none"), std::string::npos) << g.text;
  // The item fact feeds the drop, the drop's branch leads to its lists.
  EXPECT_NE(g.dot.find("\"item:0\" -> \"list:"), std::string::npos) << g.dot;
  EXPECT_NE(g.dot.find("label=\"if Lamp in state 1\""), std::string::npos) << g.dot;
  EXPECT_NE(g.dot.find("\"clear\""), std::string::npos) << g.dot;
}

TEST(ExplainGraph, MarksUnusedItemsHiddenObjectsAndListsNeverRun) {
  const PuzzleGraph g = GraphOf(5);
  // One cause can give several marks: Hidden is never shown, so its tap list is marked as never
  // run too.
  for (const char* mark : {"item Key is never given", "item Gem is never given", "item Coin is never used",
                           "object Hidden is never shown (_stageObjects[0])",
                           "tap Hidden [state 0, list 0] never runs: its object is never shown",
                           "pan to Centre [state 0, list 0] never runs", "branch choice Lamp [state 0, list 0] never runs"})
    EXPECT_NE(g.text.find(mark), std::string::npos) << mark << "\n" << g.text;
  EXPECT_NE(g.dot.find("never shown"), std::string::npos);
  EXPECT_NE(g.dot.find("never given"), std::string::npos);
  EXPECT_NE(g.dot.find("(never runs)"), std::string::npos);
}

TEST(ExplainGraph, SvgIsDrawnThroughGraphviz) {
  test::TempDir tmp;
  CheckContext context;
  // Names the file the picture is to be written to; the test reads it back from there.
  context.svgFile = tmp.path() / "graph.svg";
  const StageVerdict v = RunExplain(context, ExplainStage(0));
  ASSERT_EQ(v.verdict, Verdict::Valid);
  std::ifstream in(*context.svgFile);
  std::stringstream svg;
  svg << in.rdbuf();
  EXPECT_NE(svg.str().find("<svg"), std::string::npos);
  // A label from the graph must come out as unbroken text, which shows that the picture holds this
  // stage and is not just an empty drawing.
  EXPECT_NE(svg.str().find("drop Key on Door"), std::string::npos);
}

}  // namespace
}  // namespace trovik::check
