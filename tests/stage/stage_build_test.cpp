// Building a stage from its record: the background, the protagonist, one node
// per authored object in the authored tree, hidden item icons, the play
// record's branch slots and the layer order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "play/level_manager_fixture.h"
#include "stage/play_record.h"

namespace trovik::test {
namespace {

using ::testing::ElementsAre;

// Reads the names in child order, which is also the drawing order from back to front, so a layer
// test can compare a whole row of siblings at once.
std::vector<std::string> ChildNames(const Node& node) {
  std::vector<std::string> names;
  for (const auto& c : node.children()) names.push_back(c->name());
  return names;
}

class StageBuild : public StageFixture {};

// The three colour channels differ from each other and from white, so a part left white or tinted
// with swapped channels would fail. The background, a pictured object and the protagonist must all
// carry the tint.
TEST_F(StageBuild, PaintsTheBackgroundAndTintsPicturedPartsWithTheStageColour) {
  LevelData level = NewLevel();
  level._stageColor = {0.5f, 0.6f, 0.7f, 1};
  level._backGround = Sprite("back.png");
  level._stageObjects = {Object("Box", {0, 0}, 4, {State({Sprite("box_100x100.png")})}), Object("Area")};
  Play(level);
  const auto& back = game.stage->image();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sprite, Sprite("back.png"));
  EXPECT_EQ(back->color, level._stageColor);
  EXPECT_EQ(ObjectNamed("Box")->node().image()->color, level._stageColor);
  // An object without a picture is a transparent tap area.
  EXPECT_EQ(ObjectNamed("Area")->node().image()->color, Color::Clear());
  EXPECT_EQ(Lm().Player()->node().image()->color, level._stageColor);
}

// With no picture to take a size from, the node uses the authored scale as its width and height in
// stage units. It must still take taps although nothing of it can be seen.
TEST_F(StageBuild, AnObjectWithoutAPictureIsAnInvisibleTapAreaOfItsAuthoredSize) {
  LevelData level = NewLevel();
  StageObjectData area = Object("Area", {100, 50});
  area._scale = {40, 300};
  // Writing to state 0 relies on Object giving the record at least one state when none is passed.
  area._stageObjectEventResource[0]._eventResources = {List(Trigger::タップ, {Spawn("Lamp")})};
  StageObjectData lamp = Object("Lamp", {-300, 0});
  // The lamp starts hidden, so finding it active after the tap shows that the area's tap list ran.
  lamp._isSpawn = false;
  level._stageObjects = {lamp, area};
  Play(level);
  Node& node = ObjectNamed("Area")->node();
  EXPECT_EQ(node.size(), (Vec2{40, 300}));
  EXPECT_EQ(node.localPosition(), (Vec3{100, 50, 0}));
  // The area is 300 high, so its top edge is 150 above its centre and a tap at 140 is still
  // inside. A node much shorter than authored would miss it.
  TapAt(node.canvasPosition() + Vec2{0, 140});  // near its top edge
  EXPECT_TRUE(ObjectNamed("Lamp")->activeSelf());
}

TEST_F(StageBuild, APicturedObjectTakesThePicturesSizeAndIgnoresItsScale) {
  LevelData level = NewLevel();
  StageObjectData box = Object("Box", {0, 0}, 4, {State({Sprite("box_100x300.png")})});
  // A scale unlike the picture's size makes a mix-up visible: used as the size it would give 10 by
  // 10, and as a factor 1000 by 3000, where 100 by 300 is expected.
  box._scale = {10, 10};
  level._stageObjects = {box};
  Play(level);
  EXPECT_EQ(ObjectNamed("Box")->node().size(), (Vec2{100, 300}));
}

TEST_F(StageBuild, AMirroredObjectCarriesItsChildrenWithIt) {
  LevelData level = NewLevel();
  StageObjectData shelf = Object("Shelf", {100, 0});
  shelf._isReverse = true;
  shelf.childObjects = {Object("Jar", {50, 0})};
  level._stageObjects = {shelf};
  Play(level);
  EXPECT_EQ(ObjectNamed("Shelf")->node().localScale(), (Vec3{-1, 1, 1}));
  // The child sits on the other side of its mirrored parent.
  const Vec2 stageCentre = game.stage->canvasPosition();
  // The parent's x scale of -1 turns the child's offset of 50 into -50, so the jar stands at 100 -
  // 50 = 50 from the stage centre. Without the mirroring it would be at 150.
  EXPECT_FLOAT_EQ(ObjectNamed("Shelf/Jar")->node().canvasPosition().x, stageCentre.x + 100 - 50);
}

// A child that reaches outside its parent: a mask parent clips it, so a tap
// there misses it; without the mask the child takes the tap.
class MaskedChild : public StageBuild, public ::testing::WithParamInterface<bool> {};

// The sign starts hidden and only the peg's tap list names it, so its active flag tells whether
// the tap reached the peg.
TEST_P(MaskedChild, TakesATapOutsideItsParentOnlyWithoutAMask) {
  const bool masked = GetParam();
  LevelData level = NewLevel();
  StageObjectData frame = Object("Frame", {-100, 200}, 4, {State({Sprite("box_100x100.png")})});
  frame._isMask = masked;
  frame.childObjects = {Object("Peg", {100, 0}, 4, {State({{}}, {List(Trigger::タップ, {Spawn("Sign")})})})};
  StageObjectData sign = Object("Sign", {200, -200});
  sign._isSpawn = false;
  level._stageObjects = {frame, sign};
  Play(level);
  EXPECT_EQ(ObjectNamed("Frame")->node().isMask(), masked);
  // The peg's right half lies outside the frame.
  Node& peg = ObjectNamed("Frame/Peg")->node();
  // The peg's centre is 100 to the right of the frame's, so this tap lands 130 from the frame's
  // centre. The frame is 100 wide and ends at 50, which leaves the tap outside the mask.
  TapAt(peg.canvasPosition() + Vec2{30, 0});
  EXPECT_EQ(ObjectNamed("Sign")->activeSelf(), !masked);
}

INSTANTIATE_TEST_SUITE_P(, MaskedChild, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Masked" : "Unmasked"; });

TEST_F(StageBuild, KeepsTheAuthoredTreeDepthFirstWithChildrenUnderTheirParents) {
  LevelData level = NewLevel();
  StageObjectData room = Object("Room");
  StageObjectData shelf = Object("Shelf");
  shelf.childObjects = {Object("Jar"), Object("Cup")};
  room.childObjects = {shelf, Object("Rug")};
  level._stageObjects = {room, Object("Window")};
  Play(level);
  // Objects() holds the top level alone, here Room and Window. Nested objects are reached through
  // ChildObjects(), level by level.
  ASSERT_EQ(Lm().Objects().size(), 2u);
  StageObject* r = Lm().Objects()[0].get();
  EXPECT_EQ(r->node().name(), "Room");
  ASSERT_EQ(r->ChildObjects().size(), 2u);
  StageObject* s = r->ChildObjects()[0].get();
  // Comparing addresses proves that the object tree and the scene tree share one node, not two
  // nodes that happen to have the same name.
  EXPECT_EQ(&s->node(), game.stage->FindPath("Room/Shelf"));
  ASSERT_EQ(s->ChildObjects().size(), 2u);
  EXPECT_EQ(&s->ChildObjects()[1]->node(), game.stage->FindPath("Room/Shelf/Cup"));
  // The object refers to its entry inside the runtime record (Room, then Shelf, then Cup) and
  // holds no copy. Lists in that record must therefore not grow or shrink while the objects live,
  // or such references would dangle.
  EXPECT_EQ(&s->ChildObjects()[1]->ObjectData(), &Lm().RuntimeLevelData()->_stageObjects[0].childObjects[0].childObjects[1]);
}

TEST_F(StageBuild, ItemsStartHiddenOffViewEvenWhenNoStepGivesThem) {
  LevelData level = NewLevel();
  level._stageItems = {Item("Key", Sprite("key.png")), Item("Rope", Sprite("rope.png"))};
  Play(level);
  // A few frames pass first, so an item that is shown or moved into view by a later update would
  // be caught as well.
  StepFrames(3);
  ASSERT_EQ(Lm().Items().size(), 2u);
  for (const auto& item : Lm().Items()) {
    EXPECT_FALSE(item->activeSelf());
    EXPECT_EQ(item->node().size(), (Vec2{100, 100}));
    EXPECT_EQ(item->node().canvasPosition(), ItemObject::kOffViewPosition);
  }
  EXPECT_EQ(Lm().Items()[1]->node().name(), "Rope");
  EXPECT_EQ(Lm().Items()[1]->node().image()->sprite, Sprite("rope.png"));
}

TEST_F(StageBuild, TheProtagonistIsTheFirstChildOfTheUiLayerAtItsPicturesSize) {
  LevelData level = NewLevel();
  level._playerData._startPosition = {30, -400};
  Play(level);
  PlayerObject* player = Lm().Player();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->node().name(), "Player");
  // Being child 0 puts the protagonist behind everything else in the UI layer, because later
  // siblings are drawn in front.
  EXPECT_EQ(game.ui->child(0), &player->node());
  EXPECT_EQ(player->node().size(), (Vec2{60, 120}));
  EXPECT_EQ(player->node().localPosition(), (Vec3{30, -400, 0}));
}

// The step sits in state 2 of Box but is authored with owner "Other" and state 7. The play record
// overwrites the first string and the first number with the real owner and state; the remaining
// values, such as the target "Lamp", stay as written.
TEST_F(StageBuild, BranchStepsNameTheirOwnerAndStateWhateverWasAuthored) {
  LevelData level = NewLevel();
  StageObjectData box = Object("Box", {0, 0}, 4, {State({nullptr}), State({nullptr}), State({nullptr})});
  box._stageObjectEventResource[2]._eventResources = {
      List(Trigger::タップ, {Step(E::ステート分岐).S("Other").S("Lamp").I(7).I(0).I(0).I(1), Spawn("Other")})};
  level._stageObjects = {box};
  auto authored = std::make_shared<const LevelData>(level);
  // The scene build takes its record from this static pointer, so it has to be set before
  // BuildGameScene. Setting it here also keeps the authored record at hand for the comparison at
  // the end.
  LevelManager::_nextLevelData = authored;
  BuildGameScene();
  StepFrames(1);
  const auto& steps = Lm().RuntimeLevelData()->_stageObjects[0]._stageObjectEventResource[2]._eventResources[0]._events;
  EXPECT_EQ(steps[0]._stringResources, (std::vector<std::string>{"Box", "Lamp"}));
  EXPECT_EQ(steps[0]._intResources, (std::vector<int>{2, 0, 0, 1}));
  EXPECT_EQ(steps[1]._stringResources, (std::vector<std::string>{"Other"}));  // not a branch
  // The authored record is untouched.
  EXPECT_EQ(authored->_stageObjects[0]._stageObjectEventResource[2]._eventResources[0]._events[0]._stringResources[0],
            "Other");
}

// Every build of one record shares its play record (a retry, a connected
// stage again, the checker's fresh builds), made once; a child's branch steps
// name the child.
TEST_F(StageBuild, OneAuthoredRecordHasOnePlayRecordWithEveryBranchPointedAtItsOwner) {
  LevelData level = NewLevel();
  StageObjectData lamp = Object("Lamp", {}, 4, {State({nullptr}), State({nullptr})});
  lamp._stageObjectEventResource[1]._eventResources = {
      List(Trigger::タップ, {Step(E::オブジェクト分岐).S("Junk").S("Box").I(9).I(0).I(0)})};
  StageObjectData box = Object("Box");
  box.childObjects = {lamp};
  level._stageObjects = {box};
  const auto authored = std::make_shared<const LevelData>(level);

  const auto play = TrovikEditor::PlayRecordOf(authored);
  const auto& step = play->_stageObjects[0].childObjects[0]._stageObjectEventResource[1]._eventResources[0]._events[0];
  // The lamp's step is in its state 1, so "Junk" and 9 become "Lamp" and 1. The owner is the child
  // itself and not its parent; "Box" is here because it was authored as the second string.
  EXPECT_EQ(step._stringResources, (std::vector<std::string>{"Lamp", "Box"}));
  EXPECT_EQ(step._intResources, (std::vector<int>{1, 0, 0}));
  // Asking again gives the same pointer, not just an equal record.
  EXPECT_EQ(TrovikEditor::PlayRecordOf(authored), play);
  EXPECT_EQ(authored->_stageObjects[0].childObjects[0]._stageObjectEventResource[1]._eventResources[0]._events[0]
                ._stringResources[0],
            "Junk");
  // Another record with the same contents is another record.
  const auto same = std::make_shared<const LevelData>(level);
  // Play records go by the identity of the authored record, not by its contents: equal contents
  // give equal play records at different addresses.
  const auto other = TrovikEditor::PlayRecordOf(same);
  EXPECT_NE(other, play);
  EXPECT_EQ(*other, *play);
  EXPECT_EQ(TrovikEditor::PlayRecordOf(nullptr), nullptr);

  LevelManager::_nextLevelData = authored;
  BuildGameScene();
  StepFrames(1);
  // The running stage uses the shared play record itself. Whatever wrote to it during play would
  // leak into the next build of the same stage, so changes made in play belong on the objects.
  EXPECT_EQ(Lm().RuntimeLevelData(), TrovikEditor::PlayRecordOf(authored).get());
}

TEST_F(StageBuild, LayersOrderSiblingsFrontToBackAndKeepAuthoredOrderBetweenEquals) {
  LevelData level = NewLevel();
  StageObjectData parent = Object("Parent", {0, 0}, 8);
  parent.childObjects = {Object("Middle", {}, 4), Object("Front", {}, 0), Object("Back", {}, 8)};
  // First and Second share layer 3, so their authored order decides and Second is drawn in front.
  // Parent has the largest value, 8, and goes to the back although it is authored between them.
  level._stageObjects = {Object("First", {}, 3), parent, Object("Second", {}, 3)};
  Play(level);
  // Drawn later is drawn in front: the smallest layer value comes last.
  EXPECT_THAT(ChildNames(*game.stage), ElementsAre("Parent", "First", "Second"));
  // Layers are compared among siblings only. The children sort by their own 8, 4 and 0, whatever
  // the parent's layer is.
  EXPECT_THAT(ChildNames(ObjectNamed("Parent")->node()), ElementsAre("Back", "Middle", "Front"));
  // The lists keep authored order, which is the order steps search in.
  EXPECT_EQ(Lm().Objects()[0]->node().name(), "First");
  EXPECT_EQ(ObjectNamed("Parent")->ChildObjects()[0]->node().name(), "Middle");
}

TEST_F(StageBuild, ALayerStepResortsAtOnceAndARetryStartsFromTheAuthoredLayer) {
  LevelData level = NewLevel();
  level._stageObjects = {Object("Chair", {}, 2), Object("Table", {}, 6)};
  // By the authored layers Table (6) is drawn behind Chair (2). The start step sets Table to 0,
  // which is now the smallest value and brings it to the front.
  level._startEventContainers = {Step(E::レイヤ変更).S("Table").I(0)};
  auto authored = std::make_shared<const LevelData>(level);
  LevelManager::_nextLevelData = authored;
  BuildGameScene();
  StepFrames(1);
  EXPECT_THAT(ChildNames(*game.stage), ElementsAre("Chair", "Table"));
  EXPECT_EQ(CountLines("Tableのレイヤーを変更しました"), 1);
  EXPECT_EQ(authored->_stageObjects[1]._layer, 6);
  EXPECT_EQ(Lm().GetLevelData()->_stageObjects[1]._layer, 6);
  // The change is the object's: the play record every build shares keeps 6.
  EXPECT_EQ(ObjectNamed("Table")->Layer(), 0);
  EXPECT_EQ(Lm().RuntimeLevelData()->_stageObjects[1]._layer, 6);

  // The same record played again (a retry) without the step: authored order.
  LevelData again = *authored;
  // The steps are cleared on a copy, so the authored record keeps its start step.
  again._startEventContainers.clear();
  engine->Destroy(*game.canvas);
  StepFrames(1);
  Play(again);
  // With no layer step, 6 against 2 puts Table at the back again. A layer carried over from the
  // first run would leave it in front.
  EXPECT_THAT(ChildNames(*game.stage), ElementsAre("Table", "Chair"));
}

}  // namespace
}  // namespace trovik::test
