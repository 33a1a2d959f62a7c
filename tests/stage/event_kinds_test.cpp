// The effect of each event kind: the object search, the object and
// presentation kinds with their lines, the item kinds and the branches.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ease.h"
#include "play/level_manager_fixture.h"

namespace trovik::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds an object that exists on the stage from the start but is not shown, so a spawn step has
// something to reveal.
StageObjectData Hidden(std::string name, Vec2 at = {-300, 300}) {
  StageObjectData o = Object(std::move(name), at);
  o._isSpawn = false;
  return o;
}

// Plays a small stage, then offers steps and looks at the nodes, log lines, sounds and windows
// they leave behind. The derived fixtures reuse it for the combine rule and the branches.
class EventKinds : public StageFixture {
 protected:
  LevelManager& PlayStage(std::vector<StageObjectData> objects, std::vector<StageItemData> items = {},
                          std::vector<EventResourceContainer> start = {}) {
    LevelData level = NewLevel();
    level._stageObjects = std::move(objects);
    level._stageItems = std::move(items);
    level._startEventContainers = std::move(start);
    LevelManager& lm = Play(std::move(level));
    // Cleared, and the sound count taken, after the stage has started, so later checks see what
    // the offered steps did and not what loading or the start list did.
    Log::Get().Clear();
    seBefore_ = SeCount();
    return lm;
  }
  // Counts the sound effect channel alone, so background music does not shift the number.
  size_t SeCount() const {
    size_t n = 0;
    for (const auto& r : audio->requests()) n += r.channel == headless::AudioRequest::Channel::Se ? 1 : 0;
    return n;
  }
  size_t NewSounds() const { return SeCount() - seBefore_; }
  // An item counts as held when its icon in the bar is shown; the icon's active flag is the thing
  // these tests read.
  bool Held(const char* name) { return ItemNamed(name)->activeSelf(); }
  size_t seBefore_ = 0;
};

// --- object search ---------------------------------------------------------------------

TEST_F(EventKinds, ANameFoundOnOneLevelIsActedOnThereAndNotSearchedBelow) {
  StageObjectData shelf = Object("Shelf");
  shelf.childObjects = {Hidden("Jar")};
  PlayStage({Hidden("Jar"), shelf});
  Offer({Spawn("Jar")});
  // The top-level Jar is taken by index because both objects share a name; it is first in the list
  // given to PlayStage. The path below picks the nested one.
  EXPECT_TRUE(Lm().Objects()[0]->activeSelf());
  EXPECT_FALSE(ObjectNamed("Shelf/Jar")->activeSelf());
  EXPECT_EQ(CountLines("Jarを生成しました"), 1);
}

// No top-level object matches, so the search goes down. A hit in one subtree does not end the
// search in another: Left/Cup lies one level down and Right/Inner/Cup two, and both are hidden,
// with one log line for each.
TEST_F(EventKinds, ANameMissingAtTopIsFoundInEverySubtreeBelow) {
  StageObjectData left = Object("Left");
  left.childObjects = {Object("Cup")};
  StageObjectData right = Object("Right");
  StageObjectData inner = Object("Inner");
  inner.childObjects = {Object("Cup")};
  right.childObjects = {inner};
  PlayStage({left, right});
  Offer({Hide("Cup")});
  EXPECT_FALSE(ObjectNamed("Left/Cup")->activeSelf());
  EXPECT_FALSE(ObjectNamed("Right/Inner/Cup")->activeSelf());
  EXPECT_EQ(CountLines("Cupを削除しました"), 2);
}

TEST_F(EventKinds, ANameFoundNowhereDoesNothingAndWritesNothing) {
  PlayStage({Object("Box")});
  // Four kinds are tried together, because a missing name must stay silent in all of them,
  // including the state change that does report a missing state.
  Offer({Spawn("Ghost"), Hide("Ghost"), Step(E::ステート変更).S("Ghost").I(1), Step(E::オブジェクト反転).S("Ghost")});
  EXPECT_THAT(Log::Get().Lines(), IsEmpty());
}

// --- object kinds -------------------------------------------------------------------

TEST_F(EventKinds, SpawnAndDeleteShowAndHideAndNameTheObject) {
  PlayStage({Hidden("Lamp")});
  Offer({Spawn("Lamp")});
  EXPECT_TRUE(ObjectNamed("Lamp")->activeSelf());
  Offer({Hide("Lamp")});
  EXPECT_FALSE(ObjectNamed("Lamp")->activeSelf());
  ASSERT_NE(ObjectNamed("Lamp"), nullptr);  // hidden, never destroyed
  EXPECT_THAT(LinesAt(LogLevel::Info), ElementsAre("Lampを生成しました", "Lampを削除しました"));
}

// Both objects make the same one-second move with different ease numbers. Number 1 is linear, so
// halfway the Cart is at 50 of 100; number 0 selects kDefaultEase, so the Sled is wherever that
// curve stands at 0.5.
TEST_F(EventKinds, AMoveTweensTheLocalPositionWithTheNumberedEase) {
  PlayStage({Object("Cart", {0, 0}), Object("Sled", {0, 0})});
  Offer({Step(E::オブジェクト移動).S("Cart").V(100, 40).F(1).I(1), Step(E::オブジェクト移動).S("Sled").V(100, 40).F(1).I(0)});
  // The line is written when the move starts, before any time has been stepped.
  EXPECT_EQ(CountLines("Cartを移動しました"), 1);
  engine->Step(0.5);
  EXPECT_NEAR(ObjectNamed("Cart")->node().localPosition().x, 50, 1e-3);
  EXPECT_NEAR(ObjectNamed("Sled")->node().localPosition().x, 100 * Evaluate(kDefaultEase, 0.5f), 1e-3);
  engine->Step(0.5);
  // Compared exactly and not within a tolerance: the finished tween has to land on its target.
  EXPECT_EQ(ObjectNamed("Cart")->node().localPosition(), (Vec3{100, 40, 0}));
}

TEST_F(EventKinds, AStateStepWritesItsLineEvenAfterTheObjectSaidItLacksTheState) {
  PlayStage({Object("Door")});
  // Door lacks state 4. The object reports that first and the step then writes its usual line, so
  // the info line alone does not prove that the state exists.
  Offer({Step(E::ステート変更).S("Door").I(4)});
  ASSERT_EQ(Log::Get().Lines().size(), 2u);
  EXPECT_EQ(Log::Get().Lines()[0], (LogLine{LogLevel::Error, "Door は4のステートを持っていません"}));
  EXPECT_EQ(Log::Get().Lines()[1], (LogLine{LogLevel::Info, "Doorのステートを変更しました"}));
}

TEST_F(EventKinds, MirroringFlipsTheHorizontalScaleAndResetsTheVerticalOne) {
  StageObjectData sign = Object("Sign");
  sign._isReverse = true;
  PlayStage({sign});
  // The vertical scale is set to 2 by hand so that its return to 1 can be seen. Horizontally the
  // sign flips at each step: -1 becomes 1, then -1 again.
  ObjectNamed("Sign")->node().setLocalScale({-1, 2, 1});
  Offer({Step(E::オブジェクト反転).S("Sign")});
  EXPECT_EQ(ObjectNamed("Sign")->node().localScale(), (Vec3{1, 1, 1}));
  Offer({Step(E::オブジェクト反転).S("Sign")});
  EXPECT_EQ(ObjectNamed("Sign")->node().localScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(CountLines("Signを反転しました"), 2);
}

// From 0 to 350 the short way is 10 degrees backwards, so halfway the angle lies between -10 and
// 0, not near 175.
TEST_F(EventKinds, ARotationTakesTheShortWay) {
  PlayStage({Object("Dial")});
  Offer({Step(E::オブジェクト回転).S("Dial").F(350).F(1)});
  EXPECT_EQ(CountLines("Dialを回転しました"), 1);
  engine->Step(0.5);
  const float midway = ObjectNamed("Dial")->node().rotation();
  EXPECT_LT(midway, 0);
  EXPECT_GT(midway, -10);
  engine->Step(0.5);
  // The node may end at -10 or at 350, which are the same direction; adding 360 and taking the
  // remainder gives 350 for both.
  EXPECT_FLOAT_EQ(std::fmod(ObjectNamed("Dial")->node().rotation() + 360, 360), 350);
}

TEST_F(EventKinds, ASoundStepPlaysItsClipAsAPlainSoundEffect) {
  PlayStage({});
  Offer({Step(E::音再生).Clip(Sound("door.wav"))});
  ASSERT_EQ(NewSounds(), 1u);
  const auto& r = audio->requests().back();
  EXPECT_EQ(r.clip, "Sounds/door.wav");
  EXPECT_EQ(r.volumeRate, 1);
  EXPECT_EQ(r.delay, 0);
  EXPECT_EQ(r.pitch, 1);
  EXPECT_FALSE(r.loop);
}

TEST_F(EventKinds, ProtagonistStepsShowHideAndSetItsState) {
  LevelData level = NewLevel();
  // Adds a second protagonist state, which becomes number 1. Play is called directly because
  // PlayStage builds its own level and has no place for player data.
  level._playerData._playerStateData.push_back({Sprite("hero_70x130.png"), nullptr});
  Play(level);
  Offer({Step(E::主人公非表示)});
  EXPECT_FALSE(Lm().Player()->node().activeSelf());
  Offer({Step(E::主人公表示), Step(E::主人公ステート変更).I(1)});
  EXPECT_TRUE(Lm().Player()->node().activeSelf());
  EXPECT_EQ(Lm().Player()->State(), 1);
  // The size follows the sprite of the new state.
  EXPECT_EQ(Lm().Player()->node().size(), (Vec2{70, 130}));
  // A number it lacks keeps the picture, but is what a later branch compares.
  Offer({Step(E::主人公ステート変更).I(9)});
  EXPECT_EQ(Lm().Player()->State(), 9);
  EXPECT_EQ(Lm().Player()->node().image()->sprite, Sprite("hero_70x130.png"));
}

TEST_F(EventKinds, TheLockStepHidesBothPanButtons) {
  PlayStage({});
  Offer({Step(E::画面固定)});
  EXPECT_FALSE(game.lButton->activeSelf());
  EXPECT_FALSE(game.rButton->activeSelf());
}

TEST_F(EventKinds, FadeStepsDriveTheFadePanel) {
  PlayStage({});
  // A fade-out of zero seconds is complete after one frame, leaving the panel opaque.
  Offer({Step(E::フェードアウト).F(0)});
  StepFrames(1);
  EXPECT_GE(game.fadePanel->image()->color.a, 1.0f);
  Offer({Step(E::フェードイン).F(0.5f)});
  // Enough frames for the half-second fade-in to finish.
  StepFrames(40);
  EXPECT_LE(game.fadePanel->image()->color.a, 0.0f);
}

TEST_F(EventKinds, StepsAfterAStageClearStillRunUnderTheOpenWindow) {
  PlayStage({});
  // The clear step opens its window and the run goes on to the sound step in the same offer, so an
  // author can place steps after a clear.
  Offer({Step(E::ゲームクリア).Sprite(Sprite("clear.png")), Step(E::音再生).Clip(Sound("door.wav"))});
  EXPECT_EQ(game.uiHandler->ActiveWindow(), game.clearWindow.get());
  EXPECT_EQ(game.clearWindow->FindChild("Image_GameClear")->image()->sprite, Sprite("clear.png"));
  EXPECT_EQ(NewSounds(), 1u);
}

// --- item kinds ---------------------------------------------------------------------

TEST_F(EventKinds, AGetShowsTheIconPlaysTheItemSoundAndOpensTheItemWindow) {
  PlayStage({}, {Item("Key", Sprite("key.png"))});
  Offer({GetItemStep("Key")});
  EXPECT_TRUE(Held("Key"));
  ASSERT_EQ(NewSounds(), 1u);
  EXPECT_EQ(audio->requests().back().clip, "Sounds/item.wav");
  EXPECT_EQ(game.uiHandler->ActiveWindow(), game.itemWindow.get());
  EXPECT_EQ(game.itemWindow->FindChild("Image_Item")->image()->sprite, Sprite("key.png"));
  // Getting it again: the window again, the sound again, the bar unchanged.
  Offer({GetItemStep("Key")});
  EXPECT_EQ(NewSounds(), 2u);
  // The first item window is still open, so the second one waits in the queue instead of replacing
  // it.
  EXPECT_EQ(game.uiHandler->QueuedWindows().size(), 1u);
}

TEST_F(EventKinds, AGetInTheStartListShowsTheIconSilentlyWithoutAWindow) {
  PlayStage({}, {Item("Key", Sprite("key.png"))}, {GetItemStep("Key")});
  EXPECT_TRUE(Held("Key"));
  EXPECT_EQ(NewSounds(), 0u);
  // NewSounds measures from a count taken after the start list has run, so it could not notice a
  // sound made by that list. The total count has to be zero as well.
  EXPECT_EQ(SeCount(), 0u);
  EXPECT_EQ(game.uiHandler->ActiveWindow(), nullptr);
}

// The item sound does not depend on finding the item: the missing name is reported as an error,
// the sound plays, and the window is left out because there is no icon to show.
TEST_F(EventKinds, AGetOfAMissingItemIsReportedStillSoundsAndOpensNoWindow) {
  PlayStage({}, {Item("Key", Sprite("key.png"))});
  Offer({GetItemStep("Lantern")});
  EXPECT_EQ(LinesAt(LogLevel::Error), (std::vector<std::string>{"アイテム Lantern は存在しません"}));
  EXPECT_EQ(NewSounds(), 1u);
  EXPECT_EQ(game.uiHandler->ActiveWindow(), nullptr);
}

// Describes one attempt: the items held beforehand, the ingredient names listed in the step, and
// whether the result should appear.
struct CombineCase {
  const char* name;
  std::vector<const char*> held;
  std::vector<std::string> ingredients;
  bool made;
};

void PrintTo(const CombineCase& c, std::ostream* os) { *os << c.name; }

class CombineRule : public EventKinds, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(CombineRule, NeedsEveryIngredientHeldEachCountedOnce) {
  const CombineCase& c = GetParam();
  std::vector<EventResourceContainer> start;
  // The held items come from the start list, which opens no windows, so the window checked further
  // down can only come from the combine step.
  for (const char* name : c.held) start.push_back(GetItemStep(name));
  PlayStage({}, {Item("A", Sprite("key.png")), Item("B", Sprite("rope.png")), Item("R", Sprite("gem.png"))}, start);
  Step combine(E::アイテム合成);
  // The first name is the result; the names after it are the ingredients.
  combine.S("R");
  for (const auto& i : c.ingredients) combine.S(i);
  Offer({combine});
  EXPECT_EQ(Held("R"), c.made);
  EXPECT_THAT(Log::Get().Lines(), IsEmpty());
  if (c.made) {
    EXPECT_FALSE(Held("A"));
    EXPECT_FALSE(Held("B"));
    EXPECT_EQ(game.uiHandler->ActiveWindow(), game.combineWindow.get());
    EXPECT_EQ(game.combineWindow->FindChild("Image_Item")->image()->sprite, Sprite("gem.png"));
  } else {
    // A failed combine takes nothing away, so the player keeps what was held, and it gives no
    // window, sound or log line.
    for (const char* name : c.held) EXPECT_TRUE(Held(name)) << name;
    EXPECT_EQ(game.uiHandler->ActiveWindow(), nullptr);
  }
  EXPECT_EQ(NewSounds(), 0u);
}

// In the last case A is listed twice but there is one icon. It counts once, giving one match for
// two listed names, so R is not made.
INSTANTIATE_TEST_SUITE_P(, CombineRule,
                         ::testing::Values(CombineCase{"BothHeld", {"A", "B"}, {"A", "B"}, true},
                                           CombineCase{"OneOfTwoHeld", {"A"}, {"A", "B"}, false},
                                           CombineCase{"OneIconForANameListedTwice", {"A"}, {"A", "A"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ingredients are used up even though the result does not exist. A misspelt result name
// therefore costs the player both items and leaves just the error line to show for it.
TEST_F(EventKinds, ACombineWithoutItsResultTakesTheIngredientsAndSaysSo) {
  PlayStage({}, {Item("A", Sprite("key.png")), Item("B", Sprite("rope.png"))}, {GetItemStep("A"), GetItemStep("B")});
  Offer({Step(E::アイテム合成).S("Ladder").S("A").S("B")});
  EXPECT_EQ(LinesAt(LogLevel::Error), (std::vector<std::string>{"合成アイテム Ladder は存在しません"}));
  EXPECT_FALSE(Held("A"));
  EXPECT_FALSE(Held("B"));
  EXPECT_EQ(game.uiHandler->ActiveWindow(), nullptr);
}

TEST_F(EventKinds, ADeleteHidesTheIconAndIgnoresAMissingOneSilently) {
  PlayStage({}, {Item("Key", Sprite("key.png"))}, {GetItemStep("Key")});
  // The missing name comes first, which also shows that it does not stop the step after it.
  Offer({Step(E::アイテム削除).S("Ghost"), Step(E::アイテム削除).S("Key")});
  EXPECT_FALSE(Held("Key"));
  EXPECT_THAT(Log::Get().Lines(), IsEmpty());
}

// --- branches ---------------------------------------------------------------------------

// Box's tap list is [branch]; list 1 spawns T, list 2 spawns F.
StageObjectData Brancher(std::string owner, EventResourceContainer branch, int states = 1) {
  // The tap list is index 0, T's list is 1 and F's is 2. Lists 1 and 2 have the trigger なし, so a
  // tap does not start them itself; they run when the branch appends them.
  std::vector<StageObjectEventResources> list;
  for (int i = 0; i < states; ++i)
    list.push_back(State({nullptr}, {List(Trigger::タップ, {branch}), List(Trigger::なし, {Spawn("T")}),
                                     List(Trigger::なし, {Spawn("F")})}));
  return Object(std::move(owner), {0, 0}, 4, list);
}

// Reads the outcome of a branch from two hidden objects: T appears when the condition held and F
// when it did not. Checking both catches a branch that runs both lists or neither.
class Branches : public EventKinds {
 protected:
  // Calls the click handler directly, so position and overlapping objects play no part.
  void TapOwner(const char* path = "Box") { ObjectNamed(path)->OnPointerClick({}); }
  bool True() { return ObjectNamed("T")->activeSelf(); }
  bool False() { return ObjectNamed("F")->activeSelf(); }
};

TEST_F(Branches, AnItemBranchFollowsWhetherTheIconIsShown) {
  // The second number is the list for a condition that holds and the third the list for one that
  // does not. With Key held list 1 spawns T; once it is deleted list 2 spawns F.
  PlayStage({Brancher("Box", Step(E::アイテム分岐).S("").S("Key").I(0).I(1).I(2)), Hidden("T"), Hidden("F")},
            {Item("Key", Sprite("key.png"))}, {GetItemStep("Key")});
  TapOwner();
  EXPECT_TRUE(True());
  EXPECT_FALSE(False());
  // T is hidden again as well, so that its state after the second tap comes from that tap.
  Offer({Step(E::アイテム削除).S("Key"), Hide("T")});
  TapOwner();
  EXPECT_FALSE(True());
  EXPECT_TRUE(False());
}

TEST_F(Branches, AnObjectBranchDoesNotSeeAShownObjectUnderAHiddenParent) {
  StageObjectData cupboard = Hidden("Cupboard", {200, 0});
  cupboard.childObjects = {Object("Cup")};
  PlayStage({Brancher("Box", Step(E::オブジェクト分岐).S("").S("Cup").I(0).I(1).I(2)), Hidden("T"), Hidden("F"),
             cupboard});
  // Makes sure of the premise: the Cup's own flag is on, and just its parent is hidden. A branch
  // reading that flag alone would wrongly choose T.
  ASSERT_TRUE(ObjectNamed("Cupboard/Cup")->activeSelf());
  TapOwner();
  EXPECT_TRUE(False());
  EXPECT_FALSE(True());
}

// The tap list first moves Lever from state 0 to 3 and then asks whether it is in state 3, the
// fourth number. The branch has to be decided when its turn comes; decided at the tap, it would
// still see 0 and choose F. Lever has four states so that 3 exists.
TEST_F(Branches, AStateBranchSeesAChangeMadeEarlierInTheSameRun) {
  StageObjectData lever = Object("Lever", {200, 0}, 4, {State({nullptr}), State({nullptr}), State({nullptr}),
                                                        State({nullptr})});
  StageObjectData box = Object(
      "Box", {0, 0}, 4,
      {State({nullptr}, {List(Trigger::タップ, {Step(E::ステート変更).S("Lever").I(3),
                                                Step(E::ステート分岐).S("").S("Lever").I(0).I(1).I(2).I(3)}),
                         List(Trigger::なし, {Spawn("T")}), List(Trigger::なし, {Spawn("F")})})});
  PlayStage({box, lever, Hidden("T"), Hidden("F")});
  TapOwner();
  EXPECT_TRUE(True());
}

// Key names a shown item icon, which has no state. The compared number is 0, so this also shows
// that a missing state is not taken for state 0.
TEST_F(Branches, AStateBranchOnANodeThatIsNoStageObjectDoesNotHold) {
  PlayStage({Brancher("Box", Step(E::ステート分岐).S("").S("Key").I(0).I(1).I(2).I(0)), Hidden("T"), Hidden("F")},
            {Item("Key", Sprite("key.png"))}, {GetItemStep("Key")});
  TapOwner();
  EXPECT_TRUE(False());
}

TEST_F(Branches, AProtagonistBranchComparesItsState) {
  PlayStage({Brancher("Box", Step(E::プレイヤー分岐).S("").I(0).I(1).I(2).I(9)), Hidden("T"), Hidden("F")});
  TapOwner();
  EXPECT_TRUE(False());
  // State 9 has no picture, yet the branch compares the number that was set. F is hidden first
  // because the first tap spawned it.
  Offer({Step(E::主人公ステート変更).I(9), Hide("F")});
  TapOwner();
  EXPECT_TRUE(True());
}

// The first step moves Box to state 0 before the branch is reached. Both outcomes name list 1, so
// whether the item is held does not matter, and the spawned object tells which state's lists were
// used.
TEST_F(Branches, ABranchKeepsChoosingFromTheStateItWasAuthoredIn) {
  // State 1's branch picks list 1 of state 1 (spawn T); state 0's list 1 would spawn F.
  StageObjectData box = Object(
      "Box", {0, 0}, 4,
      {State({nullptr}, {List(Trigger::なし, {}), List(Trigger::なし, {Spawn("F")})}),
       State({nullptr}, {List(Trigger::タップ, {Step(E::ステート変更).S("Box").I(0),
                                                Step(E::アイテム分岐).S("").S("Nothing").I(0).I(1).I(1)}),
                         List(Trigger::なし, {Spawn("T")})})});
  PlayStage({box, Hidden("T"), Hidden("F")});
  // Puts Box in the state that owns the tap list; state 0 has no list that answers a tap.
  ObjectNamed("Box")->ChangeState(1);
  TapOwner();
  EXPECT_EQ(ObjectNamed("Box")->State(), 0);
  EXPECT_TRUE(True());
  EXPECT_FALSE(False());
}

TEST_F(Branches, OwnersOfTheSameNameInTwoSubtreesBothAppendTheirLists) {
  // Each Box holds a branch whose chosen list spawns that subtree's own lamp.
  auto box = [](const char* lamp) {
    return Object("Box", {0, 0}, 4,
                  {State({nullptr}, {List(Trigger::タップ, {Step(E::アイテム分岐).S("").S("Nothing").I(0).I(1).I(1)}),
                                     List(Trigger::なし, {Spawn(lamp)})})});
  };
  StageObjectData left = Object("Left", {-200, 0});
  left.childObjects = {box("LampL")};
  StageObjectData right = Object("Right", {200, 0});
  right.childObjects = {box("LampR")};
  PlayStage({left, right, Hidden("LampL"), Hidden("LampR")});
  // One Box is tapped but both lamps light: the owner of a branch is looked up by name, and that
  // search reaches the Box in each subtree. Authors who want one result need distinct owner names.
  TapOwner("Left/Box");
  EXPECT_TRUE(ObjectNamed("LampL")->activeSelf());
  EXPECT_TRUE(ObjectNamed("LampR")->activeSelf());
}

// Nothing is not held, so the branch asks for list 7 while Box has lists 0 to 2. The run then ends
// normally, with no event left playing.
TEST_F(Branches, AnIndexOutsideTheOwnersListsAppendsNothing) {
  PlayStage({Brancher("Box", Step(E::アイテム分岐).S("").S("Nothing").I(0).I(1).I(7)), Hidden("T"), Hidden("F")});
  TapOwner();
  EXPECT_FALSE(True());
  EXPECT_FALSE(False());
  EXPECT_FALSE(Lm().IsPlayingEvent());
}

// A start list belongs to the level and not to an object, so the branch has no lists to choose
// from, although Box carries lists 1 and 2. The start still completes.
TEST_F(Branches, ABranchInTheStartListFindsNoOwner) {
  PlayStage({Hidden("T"), Hidden("F"), Brancher("Box", Step(E::MAX))},
            {}, {Step(E::アイテム分岐).S("").S("Nothing").I(0).I(1).I(2)});
  EXPECT_FALSE(True());
  EXPECT_FALSE(False());
  EXPECT_TRUE(Lm().IsGameStart());
}

}  // namespace
}  // namespace trovik::test
