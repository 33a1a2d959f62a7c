// A restore from a stage's end: what the end started (a fade still running,
// the load of a cutscene pending) is stopped first, and the moment restored
// plays on exactly as a fresh build and a replay of the way there play it;
// what cannot be undone exactly is still refused, changing nothing.
#include <functional>
#include <ostream>

#include "check/prove_support.h"
#include "engine/engine.h"
#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "stage/stage_object.h"

namespace trovik::check::searchtest::endtest {
namespace {

using TrovikEditor::LevelManager;

std::vector<fs::path> ShippedRoots() { return {fs::path(TROVIK_CONTENT_DIR)}; }

// The actions of the shortest way into the first end the search meets.
std::vector<std::string> WayToFirstEnd(const std::vector<fs::path>& roots, int stage) {
  SearchSession probe(roots, stage);
  const Exploration x = Explore(probe, SearchBudget{}, false);
  for (size_t s = 0; s < x.states.size(); ++s)
    if (x.states[s].end != StageEnd::None) return PathLabels(x, static_cast<int>(s));
  return {};
}

PlayerAction ActionNamed(SearchSession& session, const std::string& label) {
  for (PlayerAction& a : session.Actions())
    if (a.label == label) return a;
  ADD_FAILURE() << "no action \"" << label << "\" here";
  return {};
}

// A fresh build, then the labelled actions played one by one.
void BuildAndPlay(SearchSession& session, const std::vector<std::string>& labels, Outcome& last) {
  std::string error;
  ASSERT_TRUE(session.Restart(last, error)) << error;
  for (const std::string& label : labels) ASSERT_TRUE(session.Play(ActionNamed(session, label), last, error)) << error;
}

void ExpectSameOutcome(const Outcome& got, const Outcome& want) {
  EXPECT_EQ(got.lines, want.lines);
  EXPECT_EQ(got.key, want.key);
  EXPECT_EQ(got.end, want.end);
  EXPECT_EQ(got.stuck, want.stuck);
  EXPECT_EQ(got.errors, want.errors);
}

struct EndCase {
  std::string name;
  int stage;  // of the shipped content
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// A fail met while the list's fade in still runs, and a clear whose stage
// goes straight to its cutscene (the scene load pending).
const EndCase kEnds[] = {
    {"FailWithAFadeRunning", 3},
    {"ClearThatLoadsACutscene", 11},
};

// What a moment shows, and what an action played from it gives.
struct Played {
  StateKey key;
  TrovikEditor::SaveData progress;
  nlohmann::json dump;
  std::vector<PlayerAction> actions;
  Outcome outcome;
  nlohmann::json dumpAfter;
};

Played PlayFrom(SearchSession& session, const PlayerAction& action) {
  Played p{session.Key(), session.Progress(), StageProjection(session.Dump()), session.Actions(), {}, {}};
  std::string error;
  EXPECT_TRUE(session.Play(action, p.outcome, error)) << error;
  p.dumpAfter = StageProjection(session.Dump());
  return p;
}

class RestoreFromAnEnd : public ::testing::TestWithParam<EndCase> {};

// Every action of the moment before the ending action, played after a
// restore from the end, gives what it gives after a fresh build. (One
// session at a time: the game's managers are the process's.)
TEST_P(RestoreFromAnEnd, PlaysOnAsAFreshBuildAndReplay) {
  const EndCase& c = GetParam();
  const std::vector<std::string> way = WayToFirstEnd(ShippedRoots(), c.stage);
  ASSERT_FALSE(way.empty());
  const std::vector<std::string> before(way.begin(), way.end() - 1);

  std::vector<PlayerAction> actions;
  std::vector<Played> fresh;
  {
    SearchSession session(ShippedRoots(), c.stage);
    Outcome o;
    BuildAndPlay(session, before, o);
    actions = session.Actions();
    for (const PlayerAction& action : actions) {
      BuildAndPlay(session, before, o);
      fresh.push_back(PlayFrom(session, action));
    }
  }

  SearchSession session(ShippedRoots(), c.stage);
  Outcome o;
  BuildAndPlay(session, before, o);
  std::string error, why;
  const auto moment = session.Save(&why);
  ASSERT_TRUE(moment) << why;
  ASSERT_TRUE(session.Play(ActionNamed(session, way.back()), o, error)) << error;
  ASSERT_NE(session.End(), StageEnd::None);
  // The end is under way: a plain restore is refused, as for any busy scene.
  EXPECT_FALSE(session.Restore(*moment, &why));
  for (size_t a = 0; a < actions.size(); ++a) {
    SCOPED_TRACE(actions[a].label);
    // From the end, and from wherever the action before led.
    ASSERT_TRUE(session.Restore(*moment, &why, EndUnderWay::Undo)) << why;
    const Played got = PlayFrom(session, actions[a]);
    EXPECT_EQ(got.key, fresh[a].key);
    EXPECT_EQ(got.progress, fresh[a].progress);
    EXPECT_EQ(got.dump, fresh[a].dump);
    EXPECT_EQ(got.actions, fresh[a].actions);
    ExpectSameOutcome(got.outcome, fresh[a].outcome);
    EXPECT_EQ(got.dumpAfter, fresh[a].dumpAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, RestoreFromAnEnd, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

Routine WaitLong() { co_await WaitSeconds{100.0f}; }

TrovikEditor::StageObject& FirstObject() { return *LevelManager::Instance()->Objects().front().get(); }

// What cannot be undone exactly: done before the stage's start is saved and
// once the first end is met.
struct Refusal {
  std::string name;
  std::vector<fs::path> roots;
  int stage;
  std::function<void()> beforeSave, atEnd;
  std::string why;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

RoutineId started = 0;  // by ARoutineRunningThenHasEnded, before its moment is saved

const Refusal kRefusals[] = {
    {"TheConnectedStageWasLoaded", PackRoots(), kConnected, [] {}, [] {}, "built again"},
    {"ATweenOutsideTheSceneRuns", ShippedRoots(), 3, [] {},
     [] {
       Engine::Current()->tweens().TweenLocalX(TrovikEditor::GameManager::Instance()->node(), 5, 1.0f);
     },
     "tween outside the scene"},
    {"ARoutineRunningThenHasEnded", ShippedRoots(), 3, [] { started = FirstObject().StartRoutine(WaitLong()); },
     [] { FirstObject().StopRoutine(started); }, "routine of the scene has ended"},
};

class RefusedAtAnEnd : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedAtAnEnd, IsRefusedAndChangesNothing) {
  const Refusal& r = GetParam();
  const std::vector<std::string> way = WayToFirstEnd(r.roots, r.stage);
  ASSERT_FALSE(way.empty());
  SearchSession session(r.roots, r.stage);
  Outcome o;
  BuildAndPlay(session, {}, o);
  r.beforeSave();
  std::string error, why;
  const auto moment = session.Save(&why);
  ASSERT_TRUE(moment) << why;
  for (const std::string& label : way) ASSERT_TRUE(session.Play(ActionNamed(session, label), o, error)) << error;
  ASSERT_NE(session.End(), StageEnd::None);
  r.atEnd();
  const StateKey key = session.Key();
  const auto dump = StageProjection(session.Dump());
  const std::size_t tweens = Engine::Current()->tweens().ActiveCount();
  const std::size_t routines = Engine::Current()->scheduler().RunningCount();
  const int load = Engine::Current()->pendingSceneIndex();

  EXPECT_FALSE(session.Restore(*moment, &why, EndUnderWay::Undo));
  EXPECT_NE(why.find(r.why), std::string::npos) << why;
  EXPECT_EQ(session.Key(), key);
  EXPECT_EQ(StageProjection(session.Dump()), dump);
  EXPECT_EQ(Engine::Current()->tweens().ActiveCount(), tweens);
  EXPECT_EQ(Engine::Current()->scheduler().RunningCount(), routines);
  EXPECT_EQ(Engine::Current()->pendingSceneIndex(), load);
}

INSTANTIATE_TEST_SUITE_P(Changes, RefusedAtAnEnd, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
}  // namespace trovik::check::searchtest::endtest
