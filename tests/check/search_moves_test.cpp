// The search moves its session between states by playing on, by walks over
// edges it has played and by fresh builds. Its report must be the one a
// search that builds the stage afresh before every action gives, state for
// state and line for line, and every state's script must lead into it.
#include <ostream>

#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

struct MovesCase {
  std::string name;
  std::vector<fs::path> roots;
  int stage;
  bool stopAtClear;
  bool setsRecord = false;  // some walk of the search sets the progress record
};

// What gtest prints for a case: its name, not its bytes.
void PrintTo(const MovesCase& c, std::ostream* os) { *os << c.name; }

std::vector<fs::path> ContentRoots() { return {fs::path(TROVIK_CONTENT_DIR)}; }

// The fixture pack, and every shipped stage: pans (the pan tutorial shows
// only once), items, a game over, a connected stage, and one whose states
// differ in the progress record alone (the search moves between them by
// setting the record); proved, or solved too with `solves`. The search
// comes back to saved moments by restores: each must be the state saved.
std::vector<MovesCase> Cases(bool solves) {
  std::vector<MovesCase> cases;
  auto add = [&](const std::string& name, const std::vector<fs::path>& roots, int stage, bool setsRecord = false) {
    cases.push_back({name + "Prove", roots, stage, false, setsRecord});
    if (solves) cases.push_back({name + "Solve", roots, stage, true});
  };
  for (int s = 0; s < kPackStages; ++s) add(PackStageName(s), PackRoots(), s);
  const int shipped = static_cast<int>(ShippedStages().size());
  for (int s = 0; s < shipped; ++s) add("Content" + std::to_string(s), ContentRoots(), s, s == 5);
  return cases;
}

class SearchMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(SearchMoves, TheReportIsTheOneOfAFreshBuildBeforeEveryAction) {
  const MovesCase& c = GetParam();
  SearchSession fast(c.roots, c.stage);
  const Exploration x = Explore(fast, SearchBudget{}, c.stopAtClear);
  SearchSession slow(c.roots, c.stage);
  const Exploration ref = Explore(slow, SearchBudget{}, c.stopAtClear, Moves::RebuildEach);
  ASSERT_TRUE(ref.complete) << ref.error;
  ASSERT_TRUE(x.complete) << x.error;
  EXPECT_EQ(x.startLines, ref.startLines);
  EXPECT_EQ(x.firstClear, ref.firstClear);
  EXPECT_EQ(x.errorLines, ref.errorLines);
  ASSERT_EQ(x.states.size(), ref.states.size());
  for (size_t s = 0; s < x.states.size(); ++s) {
    SCOPED_TRACE("state " + std::to_string(s));
    EXPECT_EQ(x.states[s].key, ref.states[s].key);
    EXPECT_EQ(x.states[s].end, ref.states[s].end);
    EXPECT_EQ(x.states[s].stuck, ref.states[s].stuck);
    EXPECT_EQ(x.states[s].parentEdge, ref.states[s].parentEdge);
    EXPECT_EQ(x.states[s].depth, ref.states[s].depth);
  }
  ASSERT_EQ(x.edges.size(), ref.edges.size());
  for (size_t e = 0; e < x.edges.size(); ++e) {
    SCOPED_TRACE("edge " + std::to_string(e) + " " + ref.edges[e].label);
    EXPECT_EQ(x.edges[e].from, ref.edges[e].from);
    EXPECT_EQ(x.edges[e].to, ref.edges[e].to);
    EXPECT_EQ(x.edges[e].label, ref.edges[e].label);
    EXPECT_EQ(x.edges[e].lines, ref.edges[e].lines);
  }
  EXPECT_EQ(x.restoreMisses, 0);
  // The fast search really moved without builds (else this compares nothing new).
  if (!c.stopAtClear && x.edges.size() > x.states.size()) {
    EXPECT_LT(x.replays, ref.replays);
  }
  if (c.setsRecord) {
    EXPECT_GT(x.recordSwaps, 0);
  }
}

class StateScripts : public ::testing::TestWithParam<MovesCase> {};

TEST_P(StateScripts, EveryStatesScriptLeadsIntoIt) {
  const MovesCase& c = GetParam();
  SearchSession session(c.roots, c.stage);
  const Exploration x = Explore(session, SearchBudget{}, false);
  ASSERT_TRUE(x.complete) << x.error;
  SearchSession check(c.roots, c.stage);
  for (size_t s = 0; s < x.states.size(); ++s) {
    const std::string script = ScriptTo(x, static_cast<int>(s));
    std::string error;
    EXPECT_TRUE(ConfirmScript(check, x, static_cast<int>(s), script, error)) << error << "\n" << script;
  }
}

std::string CaseName(const ::testing::TestParamInfo<MovesCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Stages, SearchMoves, ::testing::ValuesIn(Cases(true)), CaseName);
INSTANTIATE_TEST_SUITE_P(Stages, StateScripts, ::testing::ValuesIn(Cases(false)), CaseName);

}  // namespace
}  // namespace trovik::check::searchtest
