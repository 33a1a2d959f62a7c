// Every witness and dead-end script the search writes, played again by
// trovik-headless: it must end where the checker said (the checker's state
// key in a fresh checker session, and the same stage in both dumps).
#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

class ProveReplay : public ::testing::TestWithParam<int> {};

TEST_P(ProveReplay, ScriptsLeadWhereTheCheckerSaid) {
  const int stage = GetParam();
  const auto roots = PackRoots();
  SearchSession session(roots, stage);
  const Exploration x = Explore(session, SearchBudget{}, false);
  ASSERT_TRUE(x.complete) << x.error;
  const DeadEndReport report = FindDeadEnds(x);

  struct Expected {
    std::string what;
    std::string script;
    int target;
  };
  std::vector<Expected> scripts;
  if (x.firstClear >= 0) scripts.push_back({"the witness", ScriptTo(x, x.firstClear), x.firstClear});
  for (const auto& g : report.groups) scripts.push_back({"dead end after " + g.action, g.script, g.target});
  ASSERT_FALSE(scripts.empty());
  for (const auto& e : scripts) {
    SCOPED_TRACE(e.what + ":\n" + e.script);
    const Replayed r = ReplayBothWays(roots, stage, e.script, x.states[static_cast<size_t>(e.target)].key);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.keyMatches);
    EXPECT_EQ(r.played, r.predicted);
    const bool cleared = x.states[static_cast<size_t>(e.target)].end == StageEnd::Clear;
    EXPECT_EQ(r.played["gameEnd"], cleared);
    if (cleared) EXPECT_EQ(r.played["activeWindow"].get<std::string>().rfind("GameClear", 0), 0u);
    else EXPECT_FALSE(report.canClear[static_cast<size_t>(e.target)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Pack, ProveReplay, ::testing::Range(0, static_cast<int>(kPackStages)),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(PackStageName(info.param));
                         });

}  // namespace
}  // namespace trovik::check::searchtest
