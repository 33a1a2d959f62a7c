// The first-time overlays: tutorial 1 is shown and hidden by its own tap,
// tutorial 2 is hidden by a press on the first item icon, or (with no item
// at all) by a press anywhere on it.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/level_manager.h"
#include "stage/item_object.h"
#include "play/ui_handler.h"
#include "support/engine_fixture.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

using TrovikEditor::UIHandler;

// Stands in for an item icon: takes the press, the drag and the release.
class GestureProbe : public Component {
 public:
  int downs = 0, drags = 0, ups = 0;
  // The mask names the gestures this component takes. All three are needed to see that a complete
  // drag, from press to release, reaches the icon.
  std::uint8_t pointerEvents() const override {
    return PointerEventKind::Down | PointerEventKind::Drag | PointerEventKind::Up;
  }
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  void OnDrag(const PointerEvent&) override { ++drags; }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
};

// Puts one item icon beneath an overlay that covers the canvas, so tests can tell whether a press
// is kept by the overlay or passes on to the item.
class SecondTutorial : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Node& root = engine->CreateRoot("Canvas");
    Node& bar = root.AddChild("ItemBar");
    bar.setLocalPosition(Vec2{0, -560});
    icon = &bar.AddChild("Key");
    icon->setSize({100, 100});
    icon->setLocalPosition(Vec2{-272, 0});
    probe = &icon->AddComponent<GestureProbe>();
    icon->setAcceptsPointer(true);
    overlay = &root.AddChild("Tutorial2Canvas");
    // Anchors at opposite corners with zero offsets stretch the overlay over the whole canvas, the
    // icon included.
    overlay->setAnchors({0, 0}, {1, 1});
    overlay->setOffsets({0, 0}, {0, 0});
    overlay->EnsureText().text = "Drag an item";
    overlay->SetActive(false);
    ui = &root.AddChild("UIHandler").AddComponent<UIHandler>();
    StepFrames(1);
  }
  void Press(Vec2 p) {
    engine->input().Press(p);
    StepFrames(1);
  }
  void Release(Vec2 p) {
    engine->input().Release(p);
    StepFrames(1);
  }

  UIHandler* ui = nullptr;
  Node* icon = nullptr;
  Node* overlay = nullptr;
  GestureProbe* probe = nullptr;
};

TEST_F(SecondTutorial, APressOnTheFirstItemHidesItAndTheItemIsStillDragged) {
  ui->ViewTutorial2(overlay, icon);
  EXPECT_TRUE(overlay->activeSelf());
  const Vec2 at = icon->canvasPosition();
  Press(at);
  EXPECT_FALSE(overlay->activeSelf());
  // The overlay vanished between the press and this move. The drag must carry on regardless, so
  // the probe has to see the move and the release as well.
  engine->input().Move(at + Vec2{0, 200});
  StepFrames(1);
  Release(at + Vec2{0, 200});
  EXPECT_EQ(probe->downs, 1);
  EXPECT_GE(probe->drags, 1);
  EXPECT_EQ(probe->ups, 1);
}

TEST_F(SecondTutorial, WhileItemsExistAPressElsewhereLeavesItUpAndReachesWhatIsBeneath) {
  ui->ViewTutorial2(overlay, icon);
  // This point is far from the icon, which is placed at (-272, -560) by adding its own offset to
  // the bar's.
  Press({0, 300});
  Release({0, 300});
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(overlay->acceptsPointer()) << "the overlay must not swallow the press meant for the item";
  Press(icon->canvasPosition());
  EXPECT_EQ(probe->downs, 1);
}

TEST_F(SecondTutorial, TheDismissalStaysForTheStageWithoutPilingUp) {
  ui->ViewTutorial2(overlay, icon);
  ui->ViewTutorial2(overlay, icon);
  // Each component on the icon other than the probe counts as a dismissal. Two calls to
  // ViewTutorial2 must leave one, so the second call may not add another.
  int dismissals = 0;
  for (const auto& c : icon->components()) dismissals += dynamic_cast<GestureProbe*>(c.get()) ? 0 : 1;
  EXPECT_EQ(dismissals, 1);
  Press(icon->canvasPosition());
  Release(icon->canvasPosition());
  Press(icon->canvasPosition());  // again, on an overlay already hidden
  Release(icon->canvasPosition());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(probe->downs, 2);
}

// A null icon means there is no item to press, so the overlay itself takes the press. Without that
// the player could never get rid of it.
TEST_F(SecondTutorial, WithNoItemAPressAnywhereOnTheOverlayHidesIt) {
  ui->ViewTutorial2(overlay, nullptr);
  EXPECT_TRUE(overlay->activeSelf());
  Press({200, 400});
  EXPECT_FALSE(overlay->activeSelf());
  Release({200, 400});
  EXPECT_EQ(probe->downs, 0) << "the press that hides the overlay goes no further";
}

// --- through the Game scene --------------------------------------------------------------

using GameSceneTutorials = UiGameScene;

TEST_F(GameSceneTutorials, TheFirstTutorialIsShownOnAFreshRecordAndATapAnywhereHidesIt) {
  StartGame();
  // The tutorial depends on the saved record, so the test first makes sure the record is fresh.
  ASSERT_FALSE(TrovikEditor::GameManager::Instance()->GetSaveData().IsTutorialWatch());
  LoadGame(0);
  Node& tutorial = Get("Canvas/Tutorial1Canvas");
  EXPECT_TRUE(tutorial.activeSelf());
  EXPECT_EQ(Get("Canvas/Tutorial1Canvas/Tutorial1/Tutorial1Text").text()->text, "[en] tutorial 1");
  TapAt({250, 300});  // over the stage, away from every HUD button
  EXPECT_FALSE(tutorial.activeSelf());
}

TEST_F(GameSceneTutorials, TheFirstPanShowsTheSecondTutorialOnceAndPressingTheFirstItemHidesIt) {
  StartGame();
  LoadGame(0);  // the first bundled stage: its key lies in the pot on the right
  StepFrames(5);
  Tap("Canvas/Tutorial1Canvas");
  Tap("Canvas/UI/RMoveButton");
  StepFrames(30);
  Node& tutorial = Get("Canvas/UI/Tutorial2Canvas");
  EXPECT_TRUE(tutorial.activeSelf());
  // The record is already marked while the overlay is still up, so marking it does not wait for
  // the player to dismiss the overlay.
  EXPECT_TRUE(TrovikEditor::GameManager::Instance()->GetSaveData().IsTutorialWatch());

  // The pot's right edge, clear of the protagonist standing in front of it.
  Node& pot = Get("Canvas/Stage/Pot");
  // Half the width less 12 lands just inside the edge: on a pot 100 wide the tap is 38 to the
  // right of its position.
  TapAt(pot.canvasPosition() + Vec2{pot.width() / 2 - 12, 0});
  StepFrames(40);
  Tap("Canvas/UI/GetItemWindow/CloseButton");
  EXPECT_TRUE(tutorial.activeSelf()) << "closing the window is no press on the item";

  auto* levelManager = Get("Canvas/LevelManager").GetComponent<TrovikEditor::LevelManager>();
  // Calling front() on an empty list is undefined, so the test stops here if the pot gave no item.
  ASSERT_FALSE(levelManager->Items().empty());
  Node& key = levelManager->Items().front()->node();
  ASSERT_TRUE(key.activeInHierarchy());
  // Press and release are sent apart to show that the press alone hides the overlay, before the
  // tap is complete.
  engine->input().Press(key.canvasPosition());
  StepFrames(1);
  EXPECT_FALSE(tutorial.activeSelf());
  engine->input().Release(key.canvasPosition());
  StepFrames(1);

  Tap("Canvas/UI/LMoveButton");
  StepFrames(30);
  EXPECT_FALSE(tutorial.activeSelf()) << "only the first pan ever shows it";
}

TEST_F(GameSceneTutorials, TheSecondTutorialOnAStageWithoutItemsCannotStayUp) {
  StartGame();
  LoadGame();  // nothing built: the stage has no item icon
  auto* levelManager = Get("Canvas/LevelManager").GetComponent<TrovikEditor::LevelManager>();
  ASSERT_NE(levelManager, nullptr);
  ASSERT_TRUE(levelManager->Items().empty());
  // Called directly because no pan is made here. With an empty item list the overlay has to be
  // dismissible by a press on itself.
  levelManager->ViewTutorial2();
  Node& tutorial = Get("Canvas/UI/Tutorial2Canvas");
  EXPECT_TRUE(tutorial.activeSelf());
  TapAt({0, 200});
  EXPECT_FALSE(tutorial.activeSelf());
}

}  // namespace
}  // namespace trovik::test
