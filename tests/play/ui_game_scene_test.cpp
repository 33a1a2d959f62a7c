// The authored Game scene as a whole: every node a script or a player reaches
// is there under its runner name, and every button calls what its role says.
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/button.h"
#include "play/level_manager.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

using GameSceneContent = UiGameScene;

// What one authored button runs: the component type and handler of its single
// binding, and the argument (a string, or the path of a node argument).
struct ButtonCase {
  const char* path;
  const char* component;
  const char* handler;
  const char* argument;  // "" for none
};

const ButtonCase kButtons[] = {
    {"Canvas/UI/LMoveButton", "LevelManager", "MoveStage", "L"},
    {"Canvas/UI/RMoveButton", "LevelManager", "MoveStage", "R"},
    {"Canvas/UI/MenuButton", "LevelManager", "ChangeUIActive", "Canvas/UI/MenuPanel"},
    {"Canvas/UI/HintButton", "LevelManager", "ChangeUIActive", "Canvas/UI/HintPanel"},
    {"Canvas/UI/MenuPanel/CloseButton", "LevelManager", "ChangeUIActive", "Canvas/UI/MenuPanel"},
    {"Canvas/UI/MenuPanel/RetryButton", "LevelManager", "GameRetry", ""},
    {"Canvas/UI/MenuPanel/OtherStageButton", "LevelManager", "GameExit", ""},
    {"Canvas/UI/GetItemWindow/CloseButton", "LevelManager", "CloseWindow", ""},
    {"Canvas/UI/GetCombineItemWindow/CloseButton", "LevelManager", "CloseWindow", ""},
    {"Canvas/UI/GameClearWindow/NextButton", "LevelManager", "NextStage", ""},
    {"Canvas/UI/GameClearWindow/RetryButton", "LevelManager", "GameRetry", ""},
    {"Canvas/UI/GameClearWindow/OtherStageButton", "LevelManager", "GameExit", ""},
    {"Canvas/UI/GameClearLastWindow/OtherStageButton", "LevelManager", "GameExit", ""},
    {"Canvas/UI/GameOverWindow/RetryButton", "LevelManager", "GameRetry", ""},
    {"Canvas/UI/GameOverWindow/HintButton", "LevelManager", "ChangeUIActive", "Canvas/UI/HintPanel"},
    {"Canvas/UI/HintPanel/CloseButton", "LevelManager", "ChangeUIActive", "Canvas/UI/HintPanel"},
    {"Canvas/UI/ReviewPanel/ReviewButton", "UIHandler", "TapOneFunReview", ""},
    {"Canvas/UI/ReviewPanel/CloseButton", "UIHandler", "TapOneCloseReview", ""},
    {"Canvas/Tutorial1Canvas", "UIHandler", "HideObject", "Canvas/Tutorial1Canvas"},
};

std::string ArgumentText(const HandlerArgument& argument) {
  if (const auto* s = std::get_if<std::string>(&argument)) return *s;
  if (const auto* n = std::get_if<Ref<Node>>(&argument)) return n->get() ? n->get()->Path() : "<gone>";
  return "";
}

TEST_F(GameSceneContent, EveryButtonCallsWhatItsRoleSays) {
  StartGame();
  LoadGame();
  for (const ButtonCase& c : kButtons) {
    Node* node = Find(c.path);
    ASSERT_NE(node, nullptr) << c.path;
    auto* button = node->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << c.path;
    ASSERT_EQ(button->onClick.bindings().size(), 1u) << c.path;
    const HandlerBinding& b = button->onClick.bindings().front();
    EXPECT_EQ(b.component, c.component) << c.path;
    EXPECT_EQ(b.handler, c.handler) << c.path;
    EXPECT_NE(b.resolved, nullptr) << c.path;
    EXPECT_NE(b.target.get(), nullptr) << c.path;
    EXPECT_EQ(ArgumentText(b.argument), c.argument) << c.path;
  }
}

TEST_F(GameSceneContent, TheNodesScriptsNameAreThereAndStartAsAPlayerFirstSeesThem) {
  StartGame();
  LoadGame();
  struct NodeCase {
    const char* path;
    bool shownAtStart;
  };
  const NodeCase nodes[] = {
      {"Canvas/Stage", true},
      {"Canvas/UI", true},
      {"Canvas/UI/ItemBar", true},
      {"Canvas/UI/LevelText", true},
      {"Canvas/UI/MenuButton", true},
      {"Canvas/UI/HintButton", true},
      {"Canvas/UI/RMoveButton", true},
      {"Canvas/UI/LMoveButton", false},
      {"Canvas/UI/FadePanel", true},
      {"Canvas/UI/GameClearWindow", false},
      {"Canvas/UI/GameClearLastWindow", false},
      {"Canvas/UI/GameOverWindow", false},
      {"Canvas/UI/GetItemWindow", false},
      {"Canvas/UI/GetCombineItemWindow", false},
      {"Canvas/UI/MenuPanel", false},
      {"Canvas/UI/HintPanel", false},
      {"Canvas/UI/ReviewPanel", false},
      {"Canvas/Tutorial1Canvas", false},
      {"Canvas/UI/Tutorial2Canvas", false},
  };
  for (const NodeCase& c : nodes) {
    Node* node = Find(c.path);
    ASSERT_NE(node, nullptr) << c.path;
    EXPECT_EQ(node->activeSelf(), c.shownAtStart) << c.path;
  }
  // The fade panel covers the screen but is clear and lets presses through.
  Node& fade = Get("Canvas/UI/FadePanel");
  EXPECT_FLOAT_EQ(fade.image()->color.a, 0);
  EXPECT_FALSE(fade.acceptsPointer());
  // The stage controller and the interface hold the authored nodes.
  auto* levelManager = Get("Canvas/LevelManager").GetComponent<TrovikEditor::LevelManager>();
  ASSERT_NE(levelManager, nullptr);
  EXPECT_EQ(ui->_fadePanel.get(), &fade);
  EXPECT_EQ(ui->_reviewPanel.get(), &Get("Canvas/UI/ReviewPanel"));
  EXPECT_EQ(ui->uiRectTransform.get(), &Get("Canvas/UI"));
  EXPECT_EQ(ui->tutorial1.get(), &Get("Canvas/Tutorial1Canvas/Tutorial1"));
  EXPECT_EQ(ui->tutorial2.get(), &Get("Canvas/UI/Tutorial2Canvas/Tutorial2"));
}

// Every window and panel dims the screen behind it and takes the presses meant
// for the stage, the HUD and the second tutorial beneath.
TEST_F(GameSceneContent, AnOpenWindowOrPanelIsInFrontOfTheHudAndTheSecondTutorial) {
  StartGame();
  LoadGame();
  ui->ViewTutorial2(&Get("Canvas/UI/Tutorial2Canvas"), nullptr);  // the overlay that takes presses
  for (const char* path : {"Canvas/UI/GameClearWindow", "Canvas/UI/GameClearLastWindow", "Canvas/UI/GameOverWindow",
                           "Canvas/UI/GetItemWindow", "Canvas/UI/GetCombineItemWindow", "Canvas/UI/MenuPanel",
                           "Canvas/UI/HintPanel", "Canvas/UI/ReviewPanel"}) {
    Node& window = Get(path);
    window.SetActive(true);
    for (const char* beneath : {"Canvas/UI/MenuButton", "Canvas/UI/RMoveButton"}) {
      Node* hit = engine->HitTest(Get(beneath).canvasPosition());
      EXPECT_EQ(hit, &window) << path << " over " << beneath;
    }
    window.SetActive(false);
  }
}

}  // namespace
}  // namespace trovik::test
