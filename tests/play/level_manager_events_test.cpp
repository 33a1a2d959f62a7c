// The event gate, the item-bar capacity rule and the run routine: one list
// at a time, steps in order with their waits, branch additions at the tail,
// and the guard that stops a run after 101 steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"

namespace trovik::test {
namespace {

using ::testing::ElementsAre;

// CountLines compares whole log lines, so this text must match the controller's line exactly; a
// changed character makes the count 0.
constexpr const char* kFull = "これ以上持つことはできません";
constexpr const char* kTooLong =
    "なんらかの原因でイベントが100以上続いているため中断します\n分岐でループしている可能性があります";

// The object is in the record but starts inactive, so Shown() turning true proves that a spawn
// step ran.
StageObjectData Hidden(std::string name) {
  StageObjectData o = Object(std::move(name));
  o._isSpawn = false;
  return o;
}

// Items are present from the start and become active when held; the tests read both items and
// objects through activeSelf.
class EventRunner : public StageFixture {
 protected:
  // Lamps A, B, C hidden; seven items; `held` of them given by the start list.
  LevelManager& PlayWithItems(int held, std::vector<StageObjectData> extra = {}) {
    LevelData level = NewLevel();
    for (const char* name : {"A", "B", "C", "Lamp"}) level._stageObjects.push_back(Hidden(name));
    for (auto& o : extra) level._stageObjects.push_back(std::move(o));
    const char* names[] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7"};
    for (const char* name : names) level._stageItems.push_back(Item(name, Sprite("key.png")));
    // `held` indexes names[], so it must stay within 0 to 7.
    for (int i = 0; i < held; ++i) level._startEventContainers.push_back(GetItemStep(names[i]));
    LevelManager& lm = Play(std::move(level));
    // Drops the lines written while the stage started, so that counts in a test cover only the
    // lists it offers itself.
    Log::Get().Clear();
    return lm;
  }
  int Held() {
    int n = 0;
    for (const auto& item : Lm().Items()) n += item->activeSelf() ? 1 : 0;
    return n;
  }
  // ObjectNamed returns null for a name that is not on the stage, so pass only names placed by
  // PlayWithItems.
  bool Shown(const char* name) { return ObjectNamed(name)->activeSelf(); }
};

TEST_F(EventRunner, AnEmptyListEndsInsideTheOfferAndCallsItsEndAction) {
  LevelManager& lm = PlayWithItems(0);
  bool ended = false;
  lm.OnPlayEventFlow({}, [&] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(lm.IsPlayingEvent());
}

TEST_F(EventRunner, StepsWithoutWaitsRunInTheOfferingCall) {
  LevelManager& lm = PlayWithItems(0);
  Offer({Spawn("A"), Spawn("B")});
  EXPECT_TRUE(Shown("A"));
  EXPECT_TRUE(Shown("B"));
  EXPECT_FALSE(lm.IsPlayingEvent());
}

// At 1/60 s a frame, 1.5 s is 90 frames: A is still hidden after 30 and shown after 60 more. The
// last 60 frames would give B time to appear if its list had been kept.
TEST_F(EventRunner, ADelayHoldsTheFollowingStepsAndRefusesOtherListsMeanwhile) {
  LevelManager& lm = PlayWithItems(0);
  Offer({DelayStep(1.5f), Spawn("A")});
  EXPECT_TRUE(lm.IsPlayingEvent());
  StepFrames(30);
  Offer({Spawn("B")});  // dropped, not queued for later
  EXPECT_FALSE(Shown("A"));
  StepFrames(60);
  EXPECT_TRUE(Shown("A"));
  EXPECT_FALSE(lm.IsPlayingEvent());
  StepFrames(60);
  EXPECT_FALSE(Shown("B"));
  EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

// Two seconds are 120 frames, so the checks at 110 and 130 sit on either side of the end.
TEST_F(EventRunner, ADelayAsTheLastStepKeepsTheStageBusyForItsDuration) {
  LevelManager& lm = PlayWithItems(0);
  Offer({Spawn("A"), DelayStep(2)});
  StepFrames(110);
  EXPECT_TRUE(lm.IsPlayingEvent());
  StepFrames(20);
  EXPECT_FALSE(lm.IsPlayingEvent());
}

// A wait below zero still yields once: A is hidden when Offer returns and appears one frame later.
TEST_F(EventRunner, ANegativeDelayWaitsForTheNextFrame) {
  PlayWithItems(0);
  Offer({DelayStep(-1), Spawn("A")});
  EXPECT_FALSE(Shown("A"));
  StepFrames(1);
  EXPECT_TRUE(Shown("A"));
}

// The capacity rule: a list with a get step is refused as a whole once more
// than five items are held; other lists always pass.
struct CapacityCase {
  const char* name;
  int held;
  bool withGet;
  bool accepted;
  int heldAfter;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class CapacityRule : public EventRunner, public ::testing::WithParamInterface<CapacityCase> {};

// Lamp is the last step, so it tells whether the list ran at all. With five held, 5 > 5 is false
// and the get makes six; with six held the get is refused and Lamp stays hidden with it.
TEST_P(CapacityRule, DecidesOnTheWholeListByTheCountWhenOffered) {
  const CapacityCase& c = GetParam();
  PlayWithItems(c.held);
  std::vector<EventResourceContainer> list;
  if (c.withGet) list.push_back(GetItemStep("I7"));
  list.push_back(Spawn("Lamp"));
  Offer(list);
  EXPECT_EQ(Shown("Lamp"), c.accepted);
  EXPECT_EQ(Held(), c.heldAfter);
  EXPECT_EQ(CountLines(kFull), c.accepted ? 0 : 1);
}

// The generator uses the case names as test names, so they must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(, CapacityRule,
                         ::testing::Values(CapacityCase{"FiveHeldAcceptsAGet", 5, true, true, 6},
                                           CapacityCase{"SixHeldRefusesTheWholeList", 6, true, false, 6},
                                           CapacityCase{"SixHeldAcceptsAListWithoutGet", 6, false, true, 6},
                                           CapacityCase{"NoneHeldAcceptsAGet", 0, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventRunner, AGetAddedByABranchIsNotCountedSoTheBarGrowsPastSix) {
  // The tapped list holds just a branch, so it passes the gate with six items held. Both branch
  // targets are list 1, so the get is appended whichever way the condition falls, and the seventh
  // item arrives.
  StageObjectData box = Object("Box");
  box._stageObjectEventResource[0]._eventResources = {
      List(Trigger::タップ, {Step(E::オブジェクト分岐).S("").S("Nothing").I(0).I(1).I(1)}),
      List(Trigger::なし, {GetItemStep("I7")}),
  };
  PlayWithItems(6, {box});
  Tap(ObjectNamed("Box")->node());
  EXPECT_EQ(Held(), 7);
  EXPECT_EQ(CountLines(kFull), 0);
}

TEST_F(EventRunner, ARunStopsAfter101StepsWritesOneLineAndStillEnds) {
  LevelManager& lm = PlayWithItems(0);
  std::vector<EventResourceContainer> list(150, Spawn("A"));
  bool ended = false;
  // Called directly because Offer() passes no end action.
  lm.OnPlayEventFlow(list, [&] { ended = true; });
  EXPECT_EQ(CountLines("Aを生成しました"), 101);
  EXPECT_EQ(CountLines(kTooLong), 1);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(lm.IsPlayingEvent());
}

TEST_F(EventRunner, ABranchThatAppendsItselfLoopsUntilTheGuard) {
  StageObjectData box = Object("Box");
  // List 0 spawns and then appends list 0 again.
  box._stageObjectEventResource[0]._eventResources = {
      List(Trigger::タップ, {Spawn("A"), Step(E::オブジェクト分岐).S("").S("Box").I(0).I(0).I(0)}),
  };
  LevelManager& lm = PlayWithItems(0, {box});
  // Spawns fall on steps 1, 3, ... 101, which makes 51; spawning the already visible A still
  // writes its line.
  Tap(ObjectNamed("Box")->node());
  // Steps alternate spawn, branch: the 101st is a spawn.
  EXPECT_EQ(CountLines("Aを生成しました"), 51);
  EXPECT_EQ(CountLines(kTooLong), 1);
  EXPECT_FALSE(lm.IsPlayingEvent());
  // The stage is playable again.
  Offer({Spawn("B")});
  // A run that had not been closed properly would cause this offer to be dropped.
  EXPECT_TRUE(Shown("B"));
}

TEST_F(EventRunner, StepsABranchAddsRunAfterEverythingAlreadyQueued) {
  StageObjectData box = Object("Box");
  // I1 is not held, so the branch takes its last index, list 2, and Lamp never spawns. B and C are
  // appended behind the waiting A, giving A, B, C.
  box._stageObjectEventResource[0]._eventResources = {
      List(Trigger::タップ, {Step(E::アイテム分岐).S("").S("I1").I(0).I(1).I(2), Spawn("A")}),
      List(Trigger::なし, {Spawn("Lamp")}),
      List(Trigger::なし, {Spawn("B"), Spawn("C")}),
  };
  PlayWithItems(0, {box});
  Tap(ObjectNamed("Box")->node());
  EXPECT_THAT(LinesEndingWith("を生成しました"), ElementsAre("Aを生成しました", "Bを生成しました", "Cを生成しました"));
}

TEST_F(EventRunner, UnknownKindsAndStepsWithoutTheirSlotsDoNothingAndTheRunGoesOn) {
  LevelManager& lm = PlayWithItems(0);
  // Kinds outside the known range come first, then known kinds lacking some or all of their
  // values. The complete Spawn at the end shows that the run got past them all, and the clear step
  // without values must not end the game.
  Offer({Step(static_cast<TrovikEvent>(99)), Step(E::MAX), Step(E::オブジェクト生成), Step(E::オブジェクト移動).S("A"),
         Step(E::ステート変更).S("A"), Step(E::アイテム分岐).S("A"), Step(E::イベント遅延), Step(E::ゲームクリア),
         Spawn("B")});
  EXPECT_TRUE(Shown("B"));
  EXPECT_FALSE(lm.IsPlayingEvent());
  EXPECT_FALSE(lm.IsGameEnd());
  EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

}  // namespace
}  // namespace trovik::test
