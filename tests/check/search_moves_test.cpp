// The search moves its session between states by playing on, by walks over
// edges it has played and by fresh builds. Its report must be the one a
// search that builds the stage afresh before every action gives, state for
// state and line for line, and every state's script must lead into it.
#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

struct MovesCase {
  std::string name;
  std::vector<fs::path> roots;
  int stage;
  bool stopAtClear;
};

std::vector<fs::path> ContentRoots() { return {fs::path(TROVIK_CONTENT_DIR)}; }

std::vector<MovesCase> Cases() {
  std::vector<MovesCase> cases;
  for (int s = 0; s < kPackStages; ++s) {
    cases.push_back({std::string(PackStageName(s)) + "Prove", PackRoots(), s, false});
    cases.push_back({std::string(PackStageName(s)) + "Solve", PackRoots(), s, true});
  }
  // Shipped stages with pans (the pan tutorial shows only once), items and
  // a connected stage.
  for (int s : {0, 3}) {
    cases.push_back({"Content" + std::to_string(s) + "Prove", ContentRoots(), s, false});
    cases.push_back({"Content" + std::to_string(s) + "Solve", ContentRoots(), s, true});
  }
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
  // The fast search really moved without builds (else this compares nothing new).
  if (!c.stopAtClear && x.edges.size() > x.states.size()) {
    EXPECT_LT(x.replays, ref.replays);
  }
}

TEST_P(SearchMoves, EveryStatesScriptLeadsIntoIt) {
  const MovesCase& c = GetParam();
  if (c.stopAtClear) GTEST_SKIP() << "the proof's states cover the solve's";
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

INSTANTIATE_TEST_SUITE_P(Stages, SearchMoves, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MovesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace trovik::check::searchtest
