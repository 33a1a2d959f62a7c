// Every stage the game ships is proved free of dead ends, and its shortest
// clear replays in trovik-headless. A shipped stage that gains a dead end (or
// loses its clear) fails here.
#include "check/prove_support.h"

namespace trovik::check::searchtest {
namespace {

TEST(ProveContent, EveryShippedStageIsProvedAndItsClearReplays) {
  const auto stages = ShippedStages();
  ASSERT_FALSE(stages.empty());
  const std::vector<fs::path> roots = {fs::path(TROVIK_CONTENT_DIR)};
  for (size_t i = 0; i < stages.size(); ++i) {
    SCOPED_TRACE(stages[i]);
    const int index = static_cast<int>(i);
    const StageVerdict proved = RunProve(CheckContext{}, StageOf(roots, index, stages[i]));
    EXPECT_EQ(VerdictName(proved.verdict), "proved") << proved.text;
    for (const auto& d : proved.deadEnds) ADD_FAILURE() << "dead end after " << d.action << ":\n" << d.script;
    for (const auto& f : proved.findings) ADD_FAILURE() << f.message;

    const StageVerdict solved = RunSolve(CheckContext{}, StageOf(roots, index, stages[i]));
    ASSERT_EQ(VerdictName(solved.verdict), "solved") << solved.text;
    const test::HeadlessRun run = test::RunHeadless(RootArgs(roots), solved.script + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto state = LastState(run.out);
    EXPECT_EQ(state["gameEnd"], true) << solved.script;
    if (state["activeWindow"].is_null()) {
      // A milestone clear opens no window: its cutscene loads next, for the next index.
      EXPECT_EQ(state["levelNumber"], index + 1) << solved.script;
    } else {
      EXPECT_EQ(state["activeWindow"].get<std::string>().rfind("GameClear", 0), 0u) << state["activeWindow"];
    }
  }
}

}  // namespace
}  // namespace trovik::check::searchtest
