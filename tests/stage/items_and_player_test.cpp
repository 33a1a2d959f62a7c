// The item bar's fixed slots, dropping an item on what lies under the pointer,
// and the protagonist's item-triggered states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"
#include "stage/item_clamper.h"

namespace trovik::test {
namespace {

using ::testing::ElementsAreArray;

// SevenItems reads both arrays with the same index, so the entries must stay paired. Index 5, for
// example, makes "F" the bucket, and the protagonist tests give "F" to get bucket.png.
const char* const kItemNames[] = {"A", "B", "C", "D", "E", "F", "G"};
const char* const kItemPictures[] = {"key.png", "coin.png", "gem.png", "rope.png", "stone.png", "bucket.png",
                                     "clear.png"};

class ItemsAndPlayer : public StageFixture {
 protected:
  // A stage with the seven items A to G, nothing held, the start list done.
  LevelData SevenItems() {
    LevelData level = NewLevel();
    // The push order is the authored order, which is what the expected bar slots follow.
    for (int i = 0; i < 7; ++i) level._stageItems.push_back(Item(kItemNames[i], Sprite(kItemPictures[i])));
    return level;
  }
  // Obtains the item by way of an offered event list, as a stage would. The tests step a frame
  // afterwards before they read a slot or start a drag; the clamper test runs the layout itself
  // instead.
  void Give(const std::string& name) { Offer({GetItemStep(name)}); }
  void Take(const std::string& name) { Offer({Step(E::アイテム削除).S(name)}); }
  // Bar x of every held icon, in authored order.
  std::vector<float> HeldSlots() {
    // Hidden icons are left out, so the length of the result also checks how many items are held.
    std::vector<float> xs;
    for (const auto& ref : Lm().Items())
      if (ref->activeSelf()) xs.push_back(ref->node().localPosition().x);
    return xs;
  }
  PlayerObject& Player() { return *Lm().Player(); }
};

// --- bar layout ---------------------------------------------------------------------

struct BarCase {
  // Doubles as the suffix of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> gets;   // in the order obtained
  std::vector<std::string> takes;  // then used up
  std::vector<float> slots;        // x of the held icons, authored order
};

// Makes GoogleTest show the case name where it would otherwise dump the bytes of the struct. It is
// found through the argument's namespace, so it must stay next to BarCase.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class BarLayout : public ItemsAndPlayer, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarLayout, HeldIconsFillTheSlotsInAuthoredOrder) {
  Play(SevenItems());
  for (const auto& name : GetParam().gets) Give(name);
  for (const auto& name : GetParam().takes) Take(name);
  // The bar is laid out during a frame, so the gives and takes show up in the positions only after
  // this step.
  StepFrames(1);
  EXPECT_THAT(HeldSlots(), ElementsAreArray(GetParam().slots));
}

// Slot i lies at -272 + 136 * i: the third is at 0 and the sixth at -272 + 680 = 408. When B is
// used up, C moves from 0 to -136, because slots are counted over held icons only.
INSTANTIATE_TEST_SUITE_P(
    , BarLayout,
    ::testing::Values(BarCase{"ThreeInOrder", {"A", "B", "C"}, {}, {-272, -136, 0}},
                      BarCase{"AUsedUpItemClosesTheGap", {"A", "B", "C"}, {"B"}, {-272, -136}},
                      BarCase{"ObtainedOrderPlaysNoPart", {"C", "A"}, {}, {-272, -136}},
                      BarCase{"FiveFillTheView", {"E", "D", "C", "B", "A"}, {}, {-272, -136, 0, 136, 272}},
                      BarCase{"ASixthSitsBeyondTheView", {"A", "B", "C", "D", "E", "F"}, {}, {-272, -136, 0, 136, 272, 408}},
                      BarCase{"NothingHeld", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsAndPlayer, AnIconGivenByTheStartListWaitsOffViewUntilTheListHasEnded) {
  LevelData level = SevenItems();
  // The delay keeps the start list running after B is obtained, which opens the span in which B is
  // active but not yet placed.
  level._startEventContainers = {GetItemStep("B"), DelayStep(0.5f)};
  Play(level);
  ItemObject& b = *ItemNamed("B");
  EXPECT_TRUE(b.activeSelf());
  EXPECT_GT(b.node().canvasPosition().x, 5000);  // far outside the view
  StepFrames(40);  // the delay is over, the end action ran; the layout follows
  EXPECT_THAT(HeldSlots(), ElementsAreArray({-272.0f}));
}

TEST_F(ItemsAndPlayer, TheClamperPlacesOnlyShownIconsAndLeavesHiddenOnesWhereTheyAre) {
  Play(SevenItems());
  Give("A");
  Give("C");
  const Vec3 hiddenAt = ItemNamed("B")->node().localPosition();
  // Called directly, with no frame stepped. B stands between A and C in authored order, yet C must
  // get the second slot and not the third.
  TrovikEditor::ItemClamper().Update(Lm().Items());
  EXPECT_EQ(ItemNamed("A")->node().localPosition(), (Vec3{-272, 0, 0}));
  EXPECT_EQ(ItemNamed("C")->node().localPosition(), (Vec3{-136, 0, 0}));
  EXPECT_EQ(ItemNamed("B")->node().localPosition(), hiddenAt);
}

// --- drops ------------------------------------------------------------------------

TEST_F(ItemsAndPlayer, ADropOverOverlappingObjectsRunsTheRearOneThatMatches) {
  LevelData level = SevenItems();
  // The front object (drawn later) takes a different item; the rear one takes A.
  StageObjectData rear = Object("Rear", {100, 200}, 4,
                                {State({{}}, {List(Trigger::ドラッグ, {Spawn("RearSaw")}, Sprite("key.png"))})});
  // Same spot as Rear, so a drop there hits both. Only the layer and the trigger picture tell them
  // apart.
  StageObjectData front = Object("Front", {100, 200}, 2,
                                 {State({{}}, {List(Trigger::ドラッグ, {Spawn("FrontSaw")}, Sprite("coin.png"))})});
  // The two "Saw" objects start unspawned and away from the drop point; whichever becomes active
  // shows which list ran.
  StageObjectData rearSaw = Object("RearSaw", {-300, 400});
  rearSaw._isSpawn = false;
  StageObjectData frontSaw = Object("FrontSaw", {-300, 500});
  frontSaw._isSpawn = false;
  level._stageObjects = {rear, front, rearSaw, frontSaw};
  Play(level);
  Give("A");
  // Without this frame the drag would start from a position the layout has not set yet.
  StepFrames(1);
  Log::Get().Clear();
  Drag(ItemNamed("A")->node().canvasPosition(), ObjectNamed("Rear")->node().canvasPosition());
  EXPECT_TRUE(ObjectNamed("RearSaw")->activeSelf());
  EXPECT_FALSE(ObjectNamed("FrontSaw")->activeSelf());
  // The item stays held and goes back to its slot.
  StepFrames(1);
  // Rear's list only spawns an object. A drop does not use up the item by itself; that takes an
  // item-removal step.
  EXPECT_TRUE(ItemNamed("A")->activeSelf());
  EXPECT_EQ(ItemNamed("A")->node().localPosition(), (Vec3{-272, 0, 0}));
}

TEST_F(ItemsAndPlayer, ADropOnEmptyBackgroundDoesNothingAndTheIconReturns) {
  Play(SevenItems());
  Give("A");
  StepFrames(1);
  // Drops the lines written during setup, so the check below sees only what the drag logs.
  Log::Get().Clear();
  Drag(ItemNamed("A")->node().canvasPosition(), {200, 300});
  StepFrames(1);
  EXPECT_TRUE(Log::Get().Lines().empty());
  EXPECT_EQ(ItemNamed("A")->node().localPosition(), (Vec3{-272, 0, 0}));
}

TEST_F(ItemsAndPlayer, AnIconUsedUpWhileDraggedIsNotDroppedOnRelease) {
  LevelData level = SevenItems();
  StageObjectData lock = Object("Lock", {100, 200}, 4,
                                {State({{}}, {List(Trigger::ドラッグ, {Spawn("Open")}, Sprite("key.png"))})});
  StageObjectData open = Object("Open", {-300, 400});
  open._isSpawn = false;
  level._stageObjects = {lock, open};
  Play(level);
  Give("A");
  StepFrames(1);
  // A running list takes A away while the player still holds it.
  Offer({DelayStep(0.2f), Step(E::アイテム削除).S("A")});
  const Vec2 to = ObjectNamed("Lock")->node().canvasPosition();
  engine->input().Press(ItemNamed("A")->node().canvasPosition());
  StepFrames(1);
  engine->input().Move(to);
  StepFrames(30);
  // Both conditions must hold before the release. If the list still ran or A were still active,
  // the final check would not be testing a used-up icon.
  ASSERT_FALSE(Lm().IsPlayingEvent());
  ASSERT_FALSE(ItemNamed("A")->activeSelf());
  // Released right over Lock, whose list matches key.png, so Open would appear if the icon still
  // counted as dropped.
  engine->input().Release(to);
  StepFrames(1);
  EXPECT_FALSE(ObjectNamed("Open")->activeSelf());
}

// --- protagonist ---------------------------------------------------------------------

class Protagonist : public ItemsAndPlayer {
 protected:
  // States: 0 plain, 1 wet (triggered by the bucket), 2 and 3 both by the rope.
  LevelData WithStates() {
    LevelData level = SevenItems();
    // The new level already has state 0, so these three become states 1, 2 and 3. Each entry pairs
    // the picture shown with the picture of the item that triggers it.
    auto& states = level._playerData._playerStateData;
    states.push_back({Sprite("hero_70x130.png"), Sprite("bucket.png")});
    states.push_back({Sprite("frame_50x70.png"), Sprite("rope.png")});
    states.push_back({Sprite("frame_60x40.png"), Sprite("rope.png")});
    return level;
  }
};

struct PlayerDropCase {
  const char* name;
  const char* picture;
  // What UseItem must return: whether some state is triggered by the picture.
  bool taken;
  int state;
  // Node size expected afterwards. It follows the picture of the entered state, or stays at the
  // plain 60 by 120.
  Vec2 size;
};

void PrintTo(const PlayerDropCase& c, std::ostream* os) { *os << c.name; }

class PlayerDrop : public Protagonist, public ::testing::WithParamInterface<PlayerDropCase> {};

TEST_P(PlayerDrop, EntersTheFirstStateTriggeredByThePicture) {
  Play(WithStates());
  const auto& c = GetParam();
  // The item's name matches nothing in the stage, which shows that the choice rests on the picture
  // alone.
  EXPECT_EQ(Player().UseItem(Item("AnyName", Sprite(c.picture))), c.taken);
  EXPECT_EQ(Player().State(), c.state);
  EXPECT_EQ(Player().node().size(), c.size);
  // Dropping it again keeps that state.
  EXPECT_EQ(Player().UseItem(Item("AnyName", Sprite(c.picture))), c.taken);
  // For the rope this must still be 2: a second drop does not move on to state 3, though UseItem
  // returns true again.
  EXPECT_EQ(Player().State(), c.state);
}

INSTANTIATE_TEST_SUITE_P(, PlayerDrop,
                         ::testing::Values(PlayerDropCase{"Bucket", "bucket.png", true, 1, {70, 130}},
                                           PlayerDropCase{"TheEarlierOfTwoAlike", "rope.png", true, 2, {50, 70}},
                                           PlayerDropCase{"NoTrigger", "gem.png", false, 0, {60, 120}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Protagonist, AStateChangeKeepsTheCentreAndAMissingStateKeepsThePicture) {
  Play(WithStates());
  const Vec3 centre = Player().node().localPosition();
  Player().ChangeState(1);
  EXPECT_EQ(Player().node().localPosition(), centre);
  EXPECT_EQ(Player().node().image()->sprite, Sprite("hero_70x130.png"));
  Log::Get().Clear();
  // The stage has states 0 to 3 only. The number 9 is still stored, while picture and size stay
  // those of state 1 and nothing is logged.
  Player().ChangeState(9);
  EXPECT_EQ(Player().State(), 9);
  EXPECT_EQ(Player().node().image()->sprite, Sprite("hero_70x130.png"));
  EXPECT_EQ(Player().node().size(), (Vec2{70, 130}));
  EXPECT_TRUE(Log::Get().Lines().empty());
}

TEST_F(Protagonist, ADropSwitchesItEvenWhileAListRuns) {
  LevelData level = WithStates();
  Play(level);
  Give("F");  // the bucket
  StepFrames(1);
  Offer({DelayStep(5)});
  // Guards the premise: if the list had already ended, the drop below would say nothing about
  // running lists.
  ASSERT_TRUE(Lm().IsPlayingEvent());
  const Vec2 slot = ItemNamed("F")->node().canvasPosition();
  Drag(slot, Player().node().canvasPosition());
  EXPECT_EQ(Player().State(), 1);
}

TEST_F(Protagonist, AHiddenProtagonistIsNotHitByDrops) {
  Play(WithStates());
  Give("F");
  Offer({Step(E::主人公非表示)});
  StepFrames(1);
  // The hidden node still reports its position, so the bucket is released where it would otherwise
  // switch the state to 1.
  Drag(ItemNamed("F")->node().canvasPosition(), Player().node().canvasPosition());
  EXPECT_EQ(Player().State(), 0);
}

}  // namespace
}  // namespace trovik::test
