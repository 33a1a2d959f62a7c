// solve on the search fixture pack: the verdict of each stage and the length
// of the shortest way to its clear, and a budget that runs out.
#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

// Runs solve with default settings on each table row and pins the verdict, the script's heading
// and the summary text down to the order of the actions. A different clear of the same length
// would therefore fail a row too. The tests after the table change one input each, the state
// budget or the way the stage is named.
struct SolveCase {
  int stage;
  Verdict verdict;
  std::vector<std::string> actions;  // the shortest way found
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << PackStageName(c.stage); }

class SolveVerdicts : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveVerdicts, FindsTheShortestClearOrNone) {
  const SolveCase& c = GetParam();
  const StageVerdict v = RunSolve(CheckContext{}, PackStageRef(c.stage));
  EXPECT_EQ(VerdictName(v.verdict), VerdictName(c.verdict)) << v.text;
  EXPECT_GT(v.states, 0);
  // A row without a clear ends here: it has no actions to compare, and the script must be empty.
  if (c.verdict != Verdict::Solved) {
    EXPECT_TRUE(v.script.empty());
    return;
  }
  ASSERT_EQ(v.script.rfind("stage " + std::to_string(c.stage) + "\n", 0), 0u) << v.script;
  std::string labels;
  for (const auto& a : c.actions) labels += (labels.empty() ? "" : ", ") + a;
  // The wording does not change for a single action: kLoop must read "cleared in 1 actions: tap
  // Goal".
  EXPECT_EQ(v.text, "cleared in " + std::to_string(c.actions.size()) + " actions: " + labels);
}

INSTANTIATE_TEST_SUITE_P(
    Pack, SolveVerdicts,
    ::testing::Values(SolveCase{kDeadEnd, Verdict::Solved, {"tap Hook", "drop Key on Door", "tap Door"}},
                      SolveCase{kLoop, Verdict::Solved, {"tap Goal"}},
                      SolveCase{kLocked, Verdict::Unsolvable, {}},
                      SolveCase{kViews, Verdict::Solved, {"pan R", "tap Hook", "pan L", "drop Key on Door", "tap Door"}},
                      SolveCase{kConnected, Verdict::Solved, {"tap Portal", "tap Goal"}},
                      SolveCase{kGameOver, Verdict::Solved, {"tap Lever", "tap Gate"}}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return std::string(PackStageName(info.param.stage)); });

TEST(SolveBudget, AStateBudgetThatRunsOutIsNotASolution) {
  CheckContext context;
  // Too few for this stage: its shortest clear takes five actions, so that way alone passes
  // through six states.
  context.budgetStates = 3;
  const StageVerdict v = RunSolve(context, PackStageRef(kViews));
  EXPECT_EQ(VerdictName(v.verdict), "not-proved");
  EXPECT_EQ(ExitCodeOf(v.verdict), 3);
  EXPECT_TRUE(v.script.empty());
}

TEST(SolveConnected, AConnectedStageIsPlayedFromTheStageThatLeadsToIt) {
  StageRef next;
  // Given by record path, not by index, so solve has to find the stage that leads here by itself.
  next.argument = "LevelDatas/s_next.json";
  next.contentPath = next.argument;
  next.roots = PackRoots();
  const StageVerdict v = RunSolve(CheckContext{}, next);
  EXPECT_EQ(VerdictName(v.verdict), "solved") << v.text;
  EXPECT_EQ(v.script.rfind("stage " + std::to_string(kConnected) + "\n", 0), 0u) << v.script;
  EXPECT_NE(v.text.find("played from stage 4"), std::string::npos) << v.text;
}

}  // namespace
}  // namespace trovik::check::searchtest
