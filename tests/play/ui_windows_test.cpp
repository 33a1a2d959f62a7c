// The window queue: one window at a time, later requests shown in request
// order, the scale-in of item windows, and the Game scene's window buttons.
#include <functional>
#include <memory>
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

// Each call makes a separate Sprite, so the tests can tell which request filled a window by
// comparing handles.
SpriteHandle MakeSprite(const std::string& path) { return std::make_shared<Sprite>(Sprite{path, {}, 4, 4}); }

// The five windows with their picture children, hidden, and a UIHandler wired to them.
class WindowQueue : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Node& root = engine->CreateRoot("Canvas");
    clear = &Window(root, "GameClearWindow", "Image_GameClear");
    clearLast = &Window(root, "GameClearLastWindow", "Image_GameClear");
    over = &Window(root, "GameOverWindow", "Image_GameOver");
    item = &Window(root, "GetItemWindow", "Image_Item");
    combine = &Window(root, "GetCombineItemWindow", "Image_Item");
    ui = &root.AddChild("UIHandler").AddComponent<UIHandler>();
    // The fields are wired by hand because no scene file is loaded here. They hold references to
    // nodes, so a window can be destroyed or its field reset while the handler lives on.
    ui->_GameClearWindow = clear->ref();
    ui->_GameClearLastWindow = clearLast->ref();
    ui->_GameOverWindow = over->ref();
    ui->_GetItemWindow = item->ref();
    ui->_GetCombineItemWindow = combine->ref();
  }
  // The window starts hidden, so whatever Shown reports later was opened by the handler. The root
  // owns the node; the returned reference is only borrowed.
  static Node& Window(Node& root, const char* name, const char* imageName) {
    Node& w = root.AddChild(name);
    w.AddChild(imageName).EnsureImage();
    w.SetActive(false);
    return w;
  }
  // Needs both the child and its image to exist, so it must not be used on a window whose picture
  // child was destroyed.
  static const SpriteHandle& Picture(const Node* window, const char* imageName) {
    return window->FindChild(imageName)->image()->sprite;
  }
  // Which of the five windows are shown, in declaration order.
  std::vector<bool> Shown() const {
    // The order is clear, clearLast, over, item, combine, so {false, false, false, true, false}
    // means that only the item window is up. It reads all five nodes and cannot be used after one
    // of them is destroyed.
    return {clear->activeSelf(), clearLast->activeSelf(), over->activeSelf(), item->activeSelf(),
            combine->activeSelf()};
  }

  UIHandler* ui = nullptr;
  Node* clear = nullptr;
  Node* clearLast = nullptr;
  Node* over = nullptr;
  Node* item = nullptr;
  Node* combine = nullptr;
};

TEST_F(WindowQueue, AWindowRequestedWhileAnotherIsUpWaitsUntilThatOneCloses) {
  const SpriteHandle key = MakeSprite("key.png");
  const SpriteHandle door = MakeSprite("door.png");
  ui->GetItem(key);
  ui->GameClear(door);
  // The clear window's picture is set at once, though the window only waits.
  EXPECT_EQ(Picture(clear, "Image_GameClear"), door);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(ui->ActiveWindow(), item);

  // Closing hides the active window and shows the next one waiting in the same call, so no frame
  // has to be stepped before the checks.
  ui->CloseWindow();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(ui->ActiveWindow(), clear);
  ui->CloseWindow();
  EXPECT_EQ(Shown(), (std::vector<bool>(5, false)));
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
  EXPECT_TRUE(ui->QueuedWindows().empty());
}

TEST_F(WindowQueue, QueuedWindowsAreShownOnePerCloseInRequestOrder) {
  ui->GameOver(MakeSprite("a.png"));
  ui->GetCombineItem(MakeSprite("b.png"));
  ui->GameClearLastStage(MakeSprite("c.png"));
  ui->GameClear(MakeSprite("d.png"));
  // The first request opens at once and the other three wait, so four closes walk through the list
  // and the fourth leaves nothing active.
  const std::vector<Node*> expected = {over, combine, clearLast, clear};
  for (Node* window : expected) {
    EXPECT_EQ(ui->ActiveWindow(), window);
    EXPECT_TRUE(window->activeSelf());
    int shown = 0;
    for (bool s : Shown()) shown += s ? 1 : 0;
    EXPECT_EQ(shown, 1) << "windows never stack";
    ui->CloseWindow();
  }
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
}

TEST_F(WindowQueue, CloseWithNothingOpenChangesNothing) {
  ui->CloseWindow();
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
  // The queue stays usable: the next request is shown at once.
  ui->GameOver(MakeSprite("a.png"));
  EXPECT_EQ(ui->ActiveWindow(), over);
  EXPECT_TRUE(over->activeSelf());
}

TEST_F(WindowQueue, ItemWindowsScaleInFromEightTenthsToFullSizeWithAnEaseOut) {
  ui->GetItem(MakeSprite("key.png"));
  EXPECT_FLOAT_EQ(item->localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(item->localScale().y, 0.8f);
  EXPECT_FLOAT_EQ(item->localScale().z, 0.8f);
  // A fifth of the time has passed, so linear progress would give 0.8 + 0.2 * 0.2 = 0.84. An expo
  // ease-out has covered about three quarters of the way, near 0.95, so the bound of 0.9 tells the
  // two apart.
  StepFrames(6);  // 0.1 s of 0.5 s: an expo ease-out is already well past linear progress
  EXPECT_GT(item->localScale().x, 0.8f + 0.2f * 0.5f);
  EXPECT_LT(item->localScale().x, 1.0f);
  // This makes 36 frames, or 0.6 s, which is past the end of the half-second scale-in.
  StepFrames(30);
  EXPECT_FLOAT_EQ(item->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(item->localScale().z, 1.0f);
}

TEST_F(WindowQueue, PlainWindowsOpenWithoutAnyScaling) {
  // An odd starting scale makes any animation or reset to full size visible: it must still be 0.5
  // after 40 frames.
  clear->setLocalScale({0.5f, 0.5f, 0.5f});
  ui->GameClear(MakeSprite("a.png"));
  StepFrames(40);
  EXPECT_FLOAT_EQ(clear->localScale().x, 0.5f);
}

TEST_F(WindowQueue, TwoItemsInARowReuseTheWindowWithTheLaterPictureAndNoSecondScaleIn) {
  const SpriteHandle key = MakeSprite("key.png");
  const SpriteHandle coin = MakeSprite("coin.png");
  ui->GetItem(key);
  StepFrames(3);  // mid scale-in
  ui->GetItem(coin);
  EXPECT_EQ(Picture(item, "Image_Item"), coin) << "the open window switches to the second picture at once";
  StepFrames(40);
  // A finished scale-in never leaves 0.9, so this value serves as a marker. If the second showing
  // animated again, it would end at 1.0.
  item->setLocalScale({0.9f, 0.9f, 0.9f});  // whatever scale it has now is kept from here on

  // The second request was queued for the same window, so the first close brings that window up
  // again and a second close is needed to hide it.
  ui->CloseWindow();
  EXPECT_EQ(ui->ActiveWindow(), item);
  EXPECT_TRUE(item->activeSelf());
  EXPECT_EQ(Picture(item, "Image_Item"), coin);
  StepFrames(40);
  EXPECT_FLOAT_EQ(item->localScale().x, 0.9f);
  ui->CloseWindow();
  EXPECT_FALSE(item->activeSelf());
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
}

TEST_F(WindowQueue, DestroyedWindowsCountAsNone) {
  ui->GameOver(MakeSprite("a.png"));
  ui->GameClear(MakeSprite("b.png"));
  ui->GetItem(MakeSprite("c.png"));
  // After the next step this pointer is dangling, so the test no longer touches clear and checks
  // the outcome through the handler alone.
  clear->Destroy();  // queued, then gone at the end of the frame
  StepFrames(1);
  ui->CloseWindow();
  EXPECT_EQ(ui->ActiveWindow(), item) << "a destroyed queued window is passed over";

  // Nobody closed this window through the handler, so the handler must notice by itself that its
  // active window is gone. Otherwise the next request would wait forever behind it.
  item->Destroy();  // the active one goes
  StepFrames(1);
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
  ui->GameOver(MakeSprite("d.png"));
  EXPECT_EQ(ui->ActiveWindow(), over) << "with the active window gone a new one is shown at once";
  EXPECT_TRUE(over->activeSelf());
}

TEST_F(WindowQueue, AnEmptyPictureDrawsNothingAndALaterPictureIsDrawnAgain) {
  // One row for each request method, with the window and picture child it should fill, so that all
  // five go through the same checks.
  struct Case {
    const char* name;
    std::function<void(const SpriteHandle&)> fill;
    Node* window;
    const char* imageName;
  };
  const std::vector<Case> cases = {
      {"GameClear", [this](const SpriteHandle& s) { ui->GameClear(s); }, clear, "Image_GameClear"},
      {"GameClearLastStage", [this](const SpriteHandle& s) { ui->GameClearLastStage(s); }, clearLast,
       "Image_GameClear"},
      {"GameOver", [this](const SpriteHandle& s) { ui->GameOver(s); }, over, "Image_GameOver"},
      {"GetItem", [this](const SpriteHandle& s) { ui->GetItem(s); }, item, "Image_Item"},
      {"GetCombineItem", [this](const SpriteHandle& s) { ui->GetCombineItem(s); }, combine, "Image_Item"},
  };
  for (const Case& c : cases) {
    // Held by reference so that the checks after both fills read the live image and not an earlier
    // copy.
    const Image& picture = *c.window->FindChild(c.imageName)->image();
    c.fill(nullptr);
    EXPECT_EQ(picture.sprite, nullptr) << c.name;
    EXPECT_FALSE(picture.enabled) << c.name << ": no plain block where the picture would be";
    const SpriteHandle door = MakeSprite("door.png");
    // The window is already open from the empty fill, so this request can queue it a second time.
    // The loop below therefore closes until nothing is active, and the next case starts with an
    // empty queue.
    c.fill(door);
    EXPECT_EQ(picture.sprite, door) << c.name;
    EXPECT_TRUE(picture.enabled) << c.name;
    while (ui->ActiveWindow()) ui->CloseWindow();
  }
}

TEST_F(WindowQueue, AWindowWithoutItsPictureChildStillOpensAndTheGapIsLogged) {
  item->FindChild("Image_Item")->Destroy();
  // The child is only gone once the frame ends; without this step the handler could still find it.
  StepFrames(1);
  ui->GetItem(MakeSprite("key.png"));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "GetItemWindow has no child \"Image_Item\""));
  EXPECT_EQ(ui->ActiveWindow(), item);
}

// A request for an unset window is dropped and not queued, so it cannot block later requests.
TEST_F(WindowQueue, UnsetWindowFieldsAreLoggedAndSkipped) {
  ui->_GameOverWindow.reset();
  ui->GameOver(MakeSprite("a.png"));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "UIHandler: _GameOverWindow is not set"));
  EXPECT_EQ(ui->ActiveWindow(), nullptr);
}

// --- the authored Game scene -------------------------------------------------------

using GameSceneWindows = UiGameScene;

TEST_F(GameSceneWindows, TheWindowsAreAuthoredHiddenWithTheirPictureChildren) {
  StartGame();
  LoadGame();
  const std::vector<std::pair<std::string, std::string>> windows = {
      {"GameClearWindow", "Image_GameClear"}, {"GameClearLastWindow", "Image_GameClear"},
      {"GameOverWindow", "Image_GameOver"},   {"GetItemWindow", "Image_Item"},
      {"GetCombineItemWindow", "Image_Item"}};
  for (const auto& [name, image] : windows) {
    Node& window = Get("Canvas/UI/" + name);
    EXPECT_FALSE(window.activeSelf()) << name;
    // Must hold before the next line, which dereferences the child to look at its image.
    ASSERT_NE(window.FindChild(image), nullptr) << name;
    EXPECT_TRUE(window.FindChild(image)->image().has_value()) << name;
  }
  // Compares addresses to show that the handler's fields point at the very windows in the scene,
  // sampled on the first and last of the five.
  EXPECT_EQ(ui->_GameClearWindow.get(), &Get("Canvas/UI/GameClearWindow"));
  EXPECT_EQ(ui->_GetCombineItemWindow.get(), &Get("Canvas/UI/GetCombineItemWindow"));
}

TEST_F(GameSceneWindows, TheItemWindowsCloseButtonShowsTheWaitingClearWindow) {
  StartGame();
  LoadGame();
  ui->GetItem(MakeSprite("key.png"));
  ui->GameClear(MakeSprite("door.png"));
  StepFrames(40);  // the scale-in ends
  Tap("Canvas/UI/GetItemWindow/CloseButton");
  EXPECT_FALSE(Get("Canvas/UI/GetItemWindow").activeSelf());
  EXPECT_TRUE(Get("Canvas/UI/GameClearWindow").activeSelf());
  EXPECT_EQ(ui->ActiveWindow(), &Get("Canvas/UI/GameClearWindow"));
}

TEST_F(GameSceneWindows, AnOpenWindowTakesThePressesMeantForWhatLiesBeneath) {
  StartGame();
  LoadGame();
  ui->GameOver(MakeSprite("a.png"));
  // The right pan button lies under the window's dimmer.
  Node& pan = Get("Canvas/UI/RMoveButton");
  // The button must still be active, so that a different hit below means it is covered and not
  // merely hidden.
  ASSERT_TRUE(pan.activeInHierarchy());
  EXPECT_NE(engine->HitTest(pan.canvasPosition()), &pan);
}

}  // namespace
}  // namespace trovik::test
