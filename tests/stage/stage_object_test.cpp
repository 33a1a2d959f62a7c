// Stage objects after the build: state changes that keep the bottom edge,
// picture alternation, and which list a tap, a drop or a pan end starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"

namespace trovik::test {
namespace {

// Tests here play a small stage, then drive one object directly and look at its node, its counters
// or a hidden helper that its lists are meant to show.
class StageObjects : public StageFixture {
 protected:
  // The object under test comes first in the stage and the others follow in the order given. The
  // result refers to the live object, found by name, so the name should be unique in the stage and
  // the reference must not be used once that object is destroyed.
  StageObject& PlayOne(StageObjectData object, std::vector<StageObjectData> more = {}) {
    LevelData level = NewLevel();
    level._stageObjects.push_back(object);
    for (auto& o : more) level._stageObjects.push_back(std::move(o));
    Play(level);
    // Lines logged while the stage was built are dropped, so a test that checks the log sees just
    // what its own actions caused.
    Log::Get().Clear();
    return *ObjectNamed(object._name);
  }
  // A helper that starts hidden and is named by a Spawn step: its active flag then tells whether
  // the list holding that step ran.
  static StageObjectData HiddenLamp(std::string name = "Lamp") {
    StageObjectData lamp = Object(std::move(name), {-300, 300});
    lamp._isSpawn = false;
    return lamp;
  }
};

TEST_F(StageObjects, AStateChangeKeepsTheBottomEdgeAndGrowsUpwards) {
  StageObject& box = PlayOne(Object("Box", {20, 0}, 4,
                                    {State({Sprite("box_100x100.png")}), State({Sprite("box_100x300.png")})}));
  box.ChangeState(1);
  EXPECT_EQ(box.node().size(), (Vec2{100, 300}));
  // The height grows from 100 to 300, so the centre rises by half the difference, (300 - 100) / 2
  // = 100. The bottom edge stays at -50: 0 - 50 before and 100 - 150 after.
  EXPECT_EQ(box.node().localPosition(), (Vec3{20, 100, 0}));
  EXPECT_EQ(box.node().image()->sprite, Sprite("box_100x300.png"));
  box.ChangeState(0);
  EXPECT_EQ(box.node().localPosition(), (Vec3{20, 0, 0}));
}

TEST_F(StageObjects, AMissingStateIsReportedKeepsThePictureAndSilencesTheObjectUntilAValidOne) {
  StageObjectData door = Object("Door", {0, 0}, 4,
                                {State({Sprite("box_100x100.png")}, {List(Trigger::タップ, {Spawn("Lamp")})}),
                                 State({Sprite("box_100x300.png")}), State({Sprite("box_100x100.png")})});
  StageObject& object = PlayOne(door, {HiddenLamp()});
  object.ChangeState(5);
  EXPECT_EQ(LinesAt(LogLevel::Error), (std::vector<std::string>{"Door は5のステートを持っていません"}));
  EXPECT_EQ(object.node().image()->sprite, Sprite("box_100x100.png"));
  EXPECT_EQ(object.node().size(), (Vec2{100, 100}));
  // The number is stored even though the door has just the states 0 to 2. That is why the object
  // falls silent: no lists belong to state 5.
  EXPECT_EQ(object.State(), 5);
  // The picture on screen is still that of state 0, whose tap list would show the lamp. The tap
  // must follow the stored number and not the picture.
  Tap(object.node());
  EXPECT_FALSE(ObjectNamed("Lamp")->activeSelf());
  object.ChangeState(0);
  Tap(object.node());
  EXPECT_TRUE(ObjectNamed("Lamp")->activeSelf());
}

// A state whose picture is empty is valid, unlike a missing state, so no error is logged. There is
// no new size to take, hence nothing moves to keep the bottom edge.
TEST_F(StageObjects, AStateWithAnEmptyFirstPictureShowsNoPictureAndKeepsSizeAndPlace) {
  StageObject& box = PlayOne(Object("Box", {0, 10}, 4, {State({Sprite("box_100x300.png")}), State({nullptr})}));
  box.ChangeState(1);
  EXPECT_EQ(box.node().image()->sprite, nullptr);
  EXPECT_EQ(box.node().size(), (Vec2{100, 300}));
  EXPECT_EQ(box.node().localPosition(), (Vec3{0, 10, 0}));
  EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

TEST_F(StageObjects, TwoPicturesAlternateOnlyOnceTheTimeIsStrictlyExceeded) {
  StageObject& sign = PlayOne(
      Object("Sign", {}, 4, {State({Sprite("frame_60x40.png"), Sprite("frame_50x70.png")}, {}, 0.5f)}));
  // Quarter-second frames add up exactly: 0.5 is reached, not exceeded, after two.
  engine->Step(0.25);
  engine->Step(0.25);
  EXPECT_EQ(sign.node().image()->sprite, Sprite("frame_60x40.png"));
  engine->Step(0.25);
  EXPECT_EQ(sign.node().image()->sprite, Sprite("frame_50x70.png"));
  EXPECT_EQ(sign.node().size(), (Vec2{50, 70}));
  // The count starts again from zero.
  engine->Step(0.25);
  engine->Step(0.25);
  // This tells a restart from zero apart from keeping the remainder. Had the 0.25 beyond the limit
  // been carried over, the timer would stand at 0.75 by now and the picture would have flipped
  // back.
  EXPECT_EQ(sign.SpriteNumber(), 1);
  engine->Step(0.25);
  EXPECT_EQ(sign.SpriteNumber(), 0);
  EXPECT_EQ(sign.node().size(), (Vec2{60, 40}));
}

TEST_F(StageObjects, AZeroAnimationTimeFlipsEveryFrameAndOtherPictureCountsStayStill) {
  StageObject& fast =
      PlayOne(Object("Fast", {}, 4, {State({Sprite("frame_60x40.png"), Sprite("frame_50x70.png")}, {}, 0)}),
              {Object("Three", {}, 4,
                      {State({Sprite("frame_60x40.png"), Sprite("frame_50x70.png"), Sprite("key.png")}, {}, 0)})});
  StageObject& three = *ObjectNamed("Three");
  // The number is read rather than taken to be 0, because with a time of 0 any frame that has
  // already run has flipped it.
  const int before = fast.SpriteNumber();
  StepFrames(1);
  EXPECT_NE(fast.SpriteNumber(), before);
  StepFrames(1);
  EXPECT_EQ(fast.SpriteNumber(), before);
  StepFrames(5);
  // Three pictures do not take turns even with a time of 0; the first one stays up.
  EXPECT_EQ(three.node().image()->sprite, Sprite("frame_60x40.png"));
}

TEST_F(StageObjects, AHiddenObjectsCountWaitsAndADestroyedObjectLeavesTheOthersTheirOwn) {
  auto sign = [&](std::string name) {
    return Object(std::move(name), {}, 4, {State({Sprite("frame_60x40.png"), Sprite("frame_50x70.png")}, {}, 0.5f)});
  };
  StageObject& first = PlayOne(sign("First"), {sign("Hidden"), sign("Last")});
  StageObject& hidden = *ObjectNamed("Hidden");
  StageObject& last = *ObjectNamed("Last");
  engine->Step(0.25);
  hidden.SetActive(false);
  engine->Step(0.25);
  // The first object's count is given up while the others keep theirs.
  first.node().Destroy();
  engine->Step(0.25);
  // Last has counted 0.25, 0.5 and then 0.75, which exceeds 0.5, so it flips and restarts at 0.
  // Destroying First in between must not cost it a frame or hand it another object's count.
  EXPECT_EQ(last.SpriteNumber(), 1);
  EXPECT_EQ(last.AnimationTimer(), 0);
  // Hidden counted one frame before it was switched off and keeps that 0.25 rather than losing it.
  // After it is shown again it reaches 0.5 and then 0.75, so it flips on the second frame.
  EXPECT_EQ(hidden.AnimationTimer(), 0.25f);
  EXPECT_EQ(hidden.SpriteNumber(), 0);
  hidden.SetActive(true);
  engine->Step(0.25);
  EXPECT_EQ(hidden.SpriteNumber(), 0);
  engine->Step(0.25);
  EXPECT_EQ(hidden.SpriteNumber(), 1);
  EXPECT_EQ(hidden.node().image()->sprite, Sprite("frame_50x70.png"));
  EXPECT_EQ(last.AnimationTimer(), 0.5f);
}

TEST_F(StageObjects, AStateChangeRestartsTheAlternationTimerButKeepsWhichPictureIsUp) {
  StageObject& sign = PlayOne(Object("Sign", {}, 4,
                                     {State({Sprite("frame_60x40.png"), Sprite("frame_50x70.png")}, {}, 0.5f),
                                      State({Sprite("box_100x100.png"), Sprite("box_100x300.png")}, {}, 0.5f)}));
  engine->Step(0.25);
  engine->Step(0.25);
  engine->Step(0.25);  // flipped: picture 1 is up
  ASSERT_EQ(sign.SpriteNumber(), 1);
  sign.ChangeState(1);
  EXPECT_EQ(sign.AnimationTimer(), 0);
  // Entering a state shows its picture 0, while the picture number stays at the 1 left by the
  // earlier flip.
  EXPECT_EQ(sign.node().image()->sprite, Sprite("box_100x100.png"));
  engine->Step(0.25);
  engine->Step(0.25);
  engine->Step(0.25);
  // The next flip goes from number 1 to picture 0 of the new state.
  EXPECT_EQ(sign.node().image()->sprite, Sprite("box_100x100.png"));
  // The picture is the same before and after this flip, so it cannot prove that one happened. The
  // number going from 1 to 0 does.
  EXPECT_EQ(sign.SpriteNumber(), 0);
}

// C is named both by the list without a trigger in state 0 and by the tap list of state 1. It must
// stay hidden after the first tap and appear after the second, which checks both the trigger and
// the state.
TEST_F(StageObjects, ATapStartsTheFirstTapListOfTheCurrentStateOnly) {
  StageObjectData door = Object("Door", {}, 4,
                                {State({nullptr}, {List(Trigger::なし, {Spawn("C")}), List(Trigger::タップ, {Spawn("A")}),
                                                   List(Trigger::タップ, {Spawn("B")})}),
                                 State({nullptr}, {List(Trigger::タップ, {Spawn("C")})})});
  StageObject& object = PlayOne(door, {HiddenLamp("A"), HiddenLamp("B"), HiddenLamp("C")});
  Tap(object.node());
  EXPECT_TRUE(ObjectNamed("A")->activeSelf());
  EXPECT_FALSE(ObjectNamed("B")->activeSelf());
  EXPECT_FALSE(ObjectNamed("C")->activeSelf());
  object.ChangeState(1);
  Tap(object.node());
  EXPECT_TRUE(ObjectNamed("C")->activeSelf());
}

TEST_F(StageObjects, ADropStartsTheListWhosePictureIsTheItemsPicture) {
  StageObjectData door = Object(
      "Door", {}, 4,
      {State({nullptr}, {List(Trigger::ドラッグ, {Spawn("A")}, Sprite("rope.png")),
                         List(Trigger::ドラッグ, {Spawn("B")}, Sprite("key.png"))})});
  StageObject& object = PlayOne(door, {HiddenLamp("A"), HiddenLamp("B")});
  // The name plays no part: only the picture.
  EXPECT_FALSE(object.UseItem(Item("Key", Sprite("coin.png"))));
  EXPECT_FALSE(ObjectNamed("A")->activeSelf());
  EXPECT_FALSE(ObjectNamed("B")->activeSelf());
  // UseItem reports whether a list matched. The rope list is authored first but is passed over, as
  // its picture is not the item's.
  EXPECT_TRUE(object.UseItem(Item("Anything", Sprite("key.png"))));
  EXPECT_TRUE(ObjectNamed("B")->activeSelf());
  EXPECT_FALSE(ObjectNamed("A")->activeSelf());
}

// Screen-move lists fire when the object's accumulated x and the stage's x lie
// on the same side of zero.
struct SideCase {
  float stageX;
  float parentX;
  // Relative to the parent, so the side that counts for the child is that of parentX + childX.
  float childX;
  bool parentFires;
  // Checked only in cases where parentFires is false.
  bool childFires;
};

// GoogleTest finds this by argument type and prints a failing case as readable text instead of raw
// bytes.
void PrintTo(const SideCase& c, std::ostream* os) {
  *os << "stage x " << c.stageX << ", parent x " << c.parentX << ", child x " << c.childX;
}

class ScreenMoveSide : public StageObjects, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ScreenMoveSide, FollowsTheAccumulatedPosition) {
  const SideCase& c = GetParam();
  StageObjectData parent = Object("Parent", {c.parentX, 0}, 4,
                                  {State({nullptr}, {List(Trigger::画面遷移, {Spawn("P")})})});
  parent.childObjects = {Object("Child", {c.childX, 0}, 4,
                                {State({nullptr}, {List(Trigger::画面遷移, {Spawn("C")})})})};
  StageObject& object = PlayOne(parent, {HiddenLamp("P"), HiddenLamp("C")});
  game.stage->setLocalX(c.stageX);
  // The call gets the object's own position, and children add theirs on the way down. With the
  // parent at -200 and the child at 300 the child stands at 100, on the same side as a stage at
  // 360, so it fires while its parent does not.
  object.MoveStage(*game.stage, object.node().localPosition());
  EXPECT_EQ(ObjectNamed("P")->activeSelf(), c.parentFires);
  // The parent's list, when it runs, keeps the runner busy; offer the child alone.
  if (!c.parentFires) {
    EXPECT_EQ(ObjectNamed("C")->activeSelf(), c.childFires);
  }
}

// Zero belongs to neither side: an object at 0 does not fire with the stage at -360, and objects
// at 200 and 300 do not fire with the stage at 0.
INSTANTIATE_TEST_SUITE_P(, ScreenMoveSide,
                         ::testing::Values(SideCase{360, 200, -300, true, false},
                                           SideCase{360, -200, 0, false, false},
                                           SideCase{360, -200, 300, false, true},
                                           SideCase{-360, -200, -50, true, true},
                                           SideCase{-360, 0, 0, false, false},
                                           SideCase{0, 200, 100, false, false}),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so -200 becomes "Minus200",
                           // as in "Stage360_ParentMinus200_Child300". Fractions are cut off, so
                           // cases must differ in their whole numbers to keep the names unique.
                           const auto x = [](float v) {
                             const int whole = static_cast<int>(v);
                             return (whole < 0 ? "Minus" : "") + std::to_string(whole < 0 ? -whole : whole);
                           };
                           return "Stage" + x(info.param.stageX) + "_Parent" + x(info.param.parentX) + "_Child" +
                                  x(info.param.childX);
                         });

// The child is hidden but still gets the move: 200 + 50 = 250 is on the stage's side of zero. The
// parent has no screen-move list of its own that could occupy the runner first.
TEST_F(StageObjects, AScreenMoveReachesHiddenChildrenOfAShownParent) {
  StageObjectData parent = Object("Parent", {200, 0});
  StageObjectData child = Object("Child", {50, 0}, 4, {State({nullptr}, {List(Trigger::画面遷移, {Spawn("C")})})});
  child._isSpawn = false;
  parent.childObjects = {child};
  StageObject& object = PlayOne(parent, {HiddenLamp("C")});
  game.stage->setLocalX(360);
  object.MoveStage(*game.stage, object.node().localPosition());
  EXPECT_TRUE(ObjectNamed("C")->activeSelf());
}

}  // namespace
}  // namespace trovik::test
