// prove on the search fixture pack: which stages are proved, which have dead
// ends and the actions that lose the clear, game-over ends kept apart, and
// budgets that never pass for a proof.
#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

struct ProveCase {
  int stage;
  Verdict verdict;
  std::vector<std::string> losingActions;
  std::string inText;     // a part of the summary
  std::string inFinding;  // a part of some finding; "" for none at all
};

void PrintTo(const ProveCase& c, std::ostream* os) { *os << PackStageName(c.stage); }

class ProveVerdicts : public ::testing::TestWithParam<ProveCase> {};

TEST_P(ProveVerdicts, NamesEveryActionThatLosesTheClear) {
  const ProveCase& c = GetParam();
  const StageVerdict v = RunProve(CheckContext{}, PackStageRef(c.stage));
  EXPECT_EQ(VerdictName(v.verdict), VerdictName(c.verdict)) << v.text;
  std::vector<std::string> actions;
  for (const auto& d : v.deadEnds) {
    actions.push_back(d.action);
    EXPECT_EQ(d.script.rfind("stage " + std::to_string(c.stage) + "\n", 0), 0u) << d.script;
  }
  EXPECT_EQ(actions, c.losingActions);
  EXPECT_NE(v.text.find(c.inText), std::string::npos) << v.text;
  if (c.inFinding.empty()) {
    EXPECT_TRUE(v.findings.empty());
  } else {
    bool found = false;
    for (const auto& f : v.findings) found = found || f.message.find(c.inFinding) != std::string::npos;
    EXPECT_TRUE(found) << c.inFinding;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pack, ProveVerdicts,
    ::testing::Values(
        ProveCase{kDeadEnd, Verdict::DeadEnds, {"drop Key on Trash"}, "dead-end states", ""},
        ProveCase{kLoop, Verdict::Proved, {}, "0 dead-end states", "tap Lamp: the engine wrote: なんらかの原因で"},
        ProveCase{kLocked, Verdict::DeadEnds, {"(the stage as it starts)"}, "dead-end states", ""},
        ProveCase{kViews, Verdict::Proved, {}, "0 dead-end states", ""},
        ProveCase{kConnected, Verdict::Proved, {}, "0 dead-end states", ""},
        ProveCase{kGameOver, Verdict::Proved, {}, "game-over ends (intended, not dead ends): ", ""}),
    [](const ::testing::TestParamInfo<ProveCase>& info) { return std::string(PackStageName(info.param.stage)); });

TEST(ProveGameOver, TheTrapIsNamedAsTheGameOverAndNotAsADeadEnd) {
  const StageVerdict v = RunProve(CheckContext{}, PackStageRef(kGameOver));
  EXPECT_TRUE(v.deadEnds.empty());
  EXPECT_NE(v.text.find("reached by: tap Trap"), std::string::npos) << v.text;
}

TEST(ProveBudget, BudgetsThatRunOutAreNeverAProof) {
  CheckContext fewStates;
  fewStates.budgetStates = 3;
  CheckContext noTime;
  noTime.budgetSeconds = 0;
  for (const CheckContext& context : {fewStates, noTime}) {
    const StageVerdict v = RunProve(context, PackStageRef(kViews));
    EXPECT_EQ(VerdictName(v.verdict), "not-proved");
    EXPECT_EQ(ExitCodeOf(v.verdict), 3);
    EXPECT_TRUE(v.deadEnds.empty());
  }
}

// What a proof stands on: every state's script leads into it from a fresh
// build. A state the replay cannot meet (as if the search had held two
// moments of different futures as one) is named by its way in; past the
// number asked for, only an even spread of states is played.
TEST(ProveConfirmsStates, AStateItsScriptDoesNotLeadIntoIsNamed) {
  SearchSession session(PackRoots(), kDeadEnd);
  Exploration x = Explore(session, SearchBudget{}, false);
  ASSERT_TRUE(x.complete) << x.error;
  ASSERT_GT(x.states.size(), 2u);
  std::string why;
  EXPECT_TRUE(ConfirmStates(session, x, 2000, why)) << why;

  const int last = static_cast<int>(x.states.size()) - 1;
  x.states[static_cast<size_t>(last)].key = x.states[0].key;
  EXPECT_FALSE(ConfirmStates(session, x, 2000, why));
  EXPECT_NE(why.find("the state key does not hold"), std::string::npos) << why;
  EXPECT_NE(why.find(PathLabels(x, last).back()), std::string::npos) << why;
  // One state asked for: the start alone is played.
  EXPECT_TRUE(ConfirmStates(session, x, 1, why)) << why;
}

}  // namespace
}  // namespace trovik::check::searchtest
