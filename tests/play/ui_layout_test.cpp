// Safe-area fit of the interface rectangles, the pan routine and the stage
// anchor that takes the pan buttons away.
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/ui_handler.h"
#include "support/engine_fixture.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

using TrovikEditor::UIHandler;

// One inset combination with its expected result. expectedHalf follows from (top + bottom) /
// screen.y * rectHeight / 2, so for the first case 120 / 2400 = 0.05, 0.05 * 1920 = 96, and 48
// goes to each edge.
struct SafeAreaCase {
  const char* name;
  Vec2 screen;
  float top, bottom;  // insets in screen pixels
  float rectHeight;
  float expectedHalf;  // the vertical offsets become (x, +half) and (x, -half)
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const SafeAreaCase& c, std::ostream* os) { *os << c.name; }

// The first three cases share a total inset of 120 and must agree, because only the sum of top and
// bottom counts and not the edge it lies on. The last case has another ratio of screen to canvas,
// so a fit that mixed pixels with canvas units would fail on one of the two sizes.
const SafeAreaCase kSafeAreaCases[] = {
    {"notch_on_top", {1080, 2400}, 120, 0, 1920, 48},
    {"same_inset_at_the_bottom", {1080, 2400}, 0, 120, 1920, 48},
    {"split_between_both_edges", {1080, 2400}, 60, 60, 1920, 48},
    {"no_unsafe_area", {1080, 2400}, 0, 0, 1920, 0},
    {"reference_canvas", {720, 1280}, 64, 0, 1280, 32},
};

class SafeAreaFit : public EngineFixture, public ::testing::WithParamInterface<SafeAreaCase> {};

// Builds a bare canvas by hand, without the Game scene, so that the rectangle's height is exactly
// the one in the case.
TEST_P(SafeAreaFit, TheRectangleGivesUpTheUnsafeShareOfItsHeightHalfAtEachEdge) {
  const SafeAreaCase& c = GetParam();
  device->settings().screenSize = c.screen;
  device->settings().safeTop = c.top;
  device->settings().safeBottom = c.bottom;
  device->settings().safeLeft = 30;  // horizontal insets play no part
  Node& root = engine->CreateRoot("Canvas");
  Node& frame = root.AddChild("Frame");
  frame.setSize({720, c.rectHeight});
  Node& rect = frame.AddChild("Interface");
  // Stretched anchors make the height the parent's height minus the offsets, which is why moving
  // the offsets inwards shrinks the rectangle.
  rect.setAnchors({0, 0}, {1, 1});
  // Offsets already there are replaced, not added to. These move the
  // rectangle up by 11 but keep its full height, so the height read before the
  // fit is still c.rectHeight.
  rect.setOffsets({7, 11}, {-5, 11});
  ASSERT_FLOAT_EQ(rect.height(), c.rectHeight);
  UIHandler& ui = root.AddChild("UIHandler").AddComponent<UIHandler>();

  // Passing a rectangle fits that one alone; the Game scene tests below call the overload without
  // arguments, which covers the interface and both overlays.
  ui.ResizeUI(&rect);
  EXPECT_FLOAT_EQ(rect.offsetMin().x, 7);
  EXPECT_FLOAT_EQ(rect.offsetMax().x, -5);
  // The vertical offsets come out of a division and get a small tolerance, while the horizontal
  // ones must stay exactly as they were set.
  EXPECT_NEAR(rect.offsetMin().y, c.expectedHalf, 1e-3f);
  EXPECT_NEAR(rect.offsetMax().y, -c.expectedHalf, 1e-3f);
  // Both edges move in by the same amount, so the height drops by twice the half: 1920 - 96 = 1824
  // in the first case.
  EXPECT_NEAR(rect.height(), c.rectHeight - 2 * c.expectedHalf, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaFit, ::testing::ValuesIn(kSafeAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The share of the unsafe area is a division by the screen height, so a height of 0 has no usable
// result. The fit must then keep the offsets and log a line instead of writing a non-finite number
// into them. The test builds its own engine so that the empty screen is in place from the start.
TEST(SafeAreaFitEdges, AScreenWithoutHeightLeavesTheRectangleAsItIs) {
  TempDir dir;
  headless::HeadlessDevice::Settings s;
  s.dataDir = dir.path();
  s.screenSize = {0, 0};
  auto device = std::make_shared<headless::HeadlessDevice>(s);
  Engine engine(EngineConfig{}, EngineServices{device, std::make_shared<headless::RecordingAudio>()});
  Node& root = engine.CreateRoot("Canvas");
  Node& rect = root.AddChild("Interface");
  rect.setAnchors({0, 0}, {1, 1});
  rect.setOffsets({0, 0}, {0, 0});
  UIHandler& ui = root.AddChild("UIHandler").AddComponent<UIHandler>();
  // Emptied first so that a line found afterwards can only come from the fit.
  Log::Get().Clear();
  ui.ResizeUI(&rect);
  EXPECT_FLOAT_EQ(rect.offsetMin().y, 0);
  EXPECT_FLOAT_EQ(rect.offsetMax().y, 0);
  EXPECT_FALSE(Log::Get().Lines().empty());
  // The log is shared by the tests in this process, so the expected message is removed again.
  Log::Get().Clear();
}

using GameSceneLayout = UiGameScene;

TEST_F(GameSceneLayout, TheInterfaceAndBothOverlaysAreFittedAndTheHudFollowsTheTopEdge) {
  device->settings().screenSize = {1080, 2400};
  device->settings().safeTop = 120;  // k = 0.05 of the 1280-high canvas: 64 in all, 32 per edge
  StartGame();
  LoadGame();
  // Taken before the fit. LoadGame ran with stage index -1, so the controller has not fitted
  // anything yet.
  const float levelTextTop = Get("Canvas/UI/LevelText").canvasPosition().y;
  ui->ResizeUI();
  for (const char* path : {"Canvas/UI", "Canvas/Tutorial1Canvas/Tutorial1", "Canvas/UI/Tutorial2Canvas/Tutorial2"}) {
    Node& r = Get(path);
    EXPECT_NEAR(r.offsetMin().y, 32, 1e-3f) << path;
    EXPECT_NEAR(r.offsetMax().y, -32, 1e-3f) << path;
  }
  // The caption hangs from the top edge of Canvas/UI, so it moves down by the 32 units that edge
  // gave up.
  EXPECT_NEAR(Get("Canvas/UI/LevelText").canvasPosition().y, levelTextTop - 32, 1e-3f);
  // The fade panel still covers the whole screen.
  const Rect fade = Get("Canvas/UI/FadePanel").rectInParent();
  // FadePanel is a child of Canvas/UI, which has just shrunk to 1280 - 64 = 1216. A panel merely
  // stretched to its parent would leave strips uncovered at the top and bottom.
  EXPECT_GE(fade.height, 1280);
  EXPECT_GE(fade.width, 720);
}

// The test never calls ResizeUI itself; the offsets can only come from the controller starting
// stage index 0.
TEST_F(GameSceneLayout, AStagePlayedThroughTheControllerIsFittedAtItsStart) {
  device->settings().screenSize = {1080, 2400};
  device->settings().safeBottom = 240;  // k = 0.1: 128 of 1280, 64 per edge
  StartGame();
  LoadGame(0);
  EXPECT_NEAR(Get("Canvas/UI").offsetMin().y, 64, 1e-3f);
  EXPECT_NEAR(Get("Canvas/UI").offsetMax().y, -64, 1e-3f);
}

// --- pans and the stage anchor -------------------------------------------------------------

class LayoutRoutineOwner : public Component {};

// A small canvas with only the nodes a pan touches. The routine runs on a separate owner
// component, and each finished pan adds one to ended through its end action.
class Panning : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Node& root = engine->CreateRoot("Canvas");
    stage = &root.AddChild("Stage");
    stage->setLocalPosition(Vec2{360, 0});
    left = &root.AddChild("LMoveButton");
    left->SetActive(false);
    right = &root.AddChild("RMoveButton");
    ui = &root.AddChild("UIHandler").AddComponent<UIHandler>();
    // No authored scene fills these references here, so they are wired by hand before the first
    // frame.
    ui->_LMoveButton = left->ref();
    ui->_RMoveButton = right->ref();
    owner = &root.AddChild("Owner").AddComponent<LayoutRoutineOwner>();
    StepFrames(1);
  }
  // StartRoutine runs MoveStage up to its first wait at once, which is why the tests can check the
  // buttons right after this call without stepping a frame.
  RoutineId Pan(const std::string& direction, float time = 0.3f) {
    return owner->StartRoutine(ui->MoveStage([this] { ++ended; }, stage->ref(), time, direction));
  }

  UIHandler* ui = nullptr;
  Node* stage = nullptr;
  Node* left = nullptr;
  Node* right = nullptr;
  LayoutRoutineOwner* owner = nullptr;
  int ended = 0;
};

// A pan of 0.3 seconds takes 18 frames and covers 720 units, 40 per frame. After 9 frames the
// stage is at 360 - 9 * 40 = 0, and the tolerance of 1 is tight enough to catch a pan that is a
// frame off.
TEST_F(Panning, PanningRightShowsTheLeftButtonAndSlidesTheStageToMinus360ThenEnds) {
  Pan("R");
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  StepFrames(9);  // half-way in time, and the ease is linear
  EXPECT_NEAR(stage->localPosition().x, 0, 1.0f);
  EXPECT_EQ(ended, 0);
  // This makes 19 frames in all, one past the end, so the stage must rest exactly on its target
  // and the end action must have run once.
  StepFrames(10);
  EXPECT_FLOAT_EQ(stage->localPosition().x, -360);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(ui->moveX, -360);
}

TEST_F(Panning, PanningLeftComesBackToPlus360AndShowsOnlyTheRightButton) {
  Pan("R");
  // 30 frames outlast the 18 of the pan, so the second pan starts from rest at -360.
  StepFrames(30);
  Pan("L");
  EXPECT_FALSE(left->activeSelf());
  EXPECT_TRUE(right->activeSelf());
  StepFrames(30);
  EXPECT_FLOAT_EQ(stage->localPosition().x, 360);
  EXPECT_EQ(ended, 2);
}

// Any button could be given a wrong string in the scene data. Such a pan still completes and runs
// its end action, but it leaves neither button to pan back with.
TEST_F(Panning, AnUnexpectedDirectionIsLoggedHidesBothButtonsAndStillPansToMinus360) {
  Pan("Up");
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Info, "意図しない文字列Upが画面移動ボタンに登録されています"));
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  StepFrames(30);
  EXPECT_FLOAT_EQ(stage->localPosition().x, -360);
  EXPECT_EQ(ended, 1);
}

TEST_F(Panning, AfterTheStageAnchorNoPanButtonIsLeft) {
  // Both buttons are shown first, since SetUp hides the left one and its check would otherwise
  // prove nothing.
  right->SetActive(true);
  left->SetActive(true);
  ui->AncharStage();
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  // Steps on to make sure that nothing brings the buttons back in a later frame.
  StepFrames(30);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
}

// The routine is started directly because Pan takes its reference from stage, which is null here.
// The node itself still exists and is kept in gone to show that an empty reference moves nothing.
TEST_F(Panning, APanWhoseStageRootIsGoneStillRunsItsEndAction) {
  Node* gone = stage;
  stage = nullptr;
  owner->StartRoutine(ui->MoveStage([this] { ++ended; }, Ref<Node>{}, 0.3f, "R"));
  StepFrames(30);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(gone->localPosition().x, 360);
}

TEST_F(GameSceneLayout, TheStageStartsOnItsLeftPartWithOnlyTheRightPanButton) {
  StartGame();
  LoadGame();
  EXPECT_FLOAT_EQ(Get("Canvas/Stage").localPosition().x, 360);
  // The stage is 1440 wide, twice the canvas width of 720, so its two resting places, 360 and
  // -360, lie one canvas width apart.
  EXPECT_FLOAT_EQ(Get("Canvas/Stage").width(), 1440);
  EXPECT_FALSE(Get("Canvas/UI/LMoveButton").activeSelf());
  EXPECT_TRUE(Get("Canvas/UI/RMoveButton").activeSelf());
  EXPECT_EQ(ui->_LMoveButton.get(), &Get("Canvas/UI/LMoveButton"));
  EXPECT_EQ(ui->_RMoveButton.get(), &Get("Canvas/UI/RMoveButton"));
  EXPECT_FLOAT_EQ(ui->moveX, 360);
}

}  // namespace
}  // namespace trovik::test
