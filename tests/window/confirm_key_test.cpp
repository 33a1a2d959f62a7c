// Enter or Space taps the front-most shown next/close button a finger could
// reach; nothing when that button is covered, hidden or a gesture is held.
#include <gtest/gtest.h>

#include "app/window/window_options.h"
#include "backends/sdl/confirm_key.h"
#include "engine/button.h"
#include "support/engine_fixture.h"

namespace trovik::sdl {
namespace {

class ConfirmKeyTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    test::EngineFixture::SetUp();
    root = &engine->CreateRoot("Canvas");
  }
  Node& AddPanel(Node& parent, const std::string& name, Vec2 position, Vec2 size = {100, 100}) {
    Node& n = parent.AddChild(name);
    n.setSize(size);
    n.setLocalPosition(position);
    n.EnsureImage();
    n.setAcceptsPointer(true);
    return n;
  }
  // Clicks records the label instead of the node's name, because a test may hold two buttons both
  // named CloseButton and must tell them apart.
  Node& AddButton(Node& parent, const std::string& name, Vec2 position, const std::string& label) {
    Node& n = AddPanel(parent, name, position);
    n.AddComponent<Button>().AddListener([this, label] { clicks.push_back(label); });
    return n;
  }
  // Returns everything clicked so far in the test, since clicks is not cleared between calls. A
  // refused press must find clicks empty, so a call expected to be refused has to come before the
  // first successful one.
  std::vector<std::string> PressConfirm() {
    const bool tapped = TapConfirmButton(*engine, names);
    StepFrames(2);
    if (!tapped) {
      EXPECT_TRUE(clicks.empty());
    }
    return clicks;
  }

  Node* root = nullptr;
  std::vector<std::string> clicks;
  const std::vector<std::string> names{"NextButton", "CloseButton"};
};

// Both buttons are named CloseButton, so the name cannot separate them. With nodes centred on
// their positions, the item window spans y -300 to 100, while the menu's button at y 300 starts at
// 250: it is uncovered, and loses only because its panel is further back.
TEST_F(ConfirmKeyTest, TapsTheButtonOfTheFrontMostWindow) {
  // The menu stays under a window opened over it, as when an item is got.
  Node& menu = AddPanel(*root, "MenuPanel", {0, 0}, {600, 800});
  AddButton(menu, "CloseButton", {200, 300}, "menu close");
  Node& itemWindow = AddPanel(*root, "GetItemWindow", {0, -100}, {400, 400});
  AddButton(itemWindow, "CloseButton", {0, -100}, "item close");
  EXPECT_EQ(PressConfirm(), std::vector<std::string>{"item close"});
}

// RetryButton is added after NextButton, but it is not in names, so it is passed over.
TEST_F(ConfirmKeyTest, ANameLaterInTheListIsTappedWhenItIsInFront) {
  Node& clear = AddPanel(*root, "GameClearWindow", {0, 0}, {600, 800});
  AddButton(clear, "NextButton", {0, -200}, "next");
  AddButton(clear, "RetryButton", {0, 0}, "retry");
  EXPECT_EQ(PressConfirm(), std::vector<std::string>{"next"});
}

TEST_F(ConfirmKeyTest, SkipsHiddenAndCoveredButtonsAndOtherNames) {
  AddButton(*root, "RetryButton", {0, 0}, "retry");
  AddButton(*root, "NextButton", {-200, 0}, "hidden next").SetActive(false);
  AddButton(*root, "CloseButton", {200, 300}, "covered close");
  AddPanel(*root, "Curtain", {200, 300});  // drawn over the close button
  EXPECT_TRUE(PressConfirm().empty());
  // A second node with the same name: the covered CloseButton must not end the search for one that
  // can be reached.
  AddButton(*root, "CloseButton", {-200, -300}, "open close");
  EXPECT_EQ(PressConfirm(), std::vector<std::string>{"open close"});
}

TEST_F(ConfirmKeyTest, NothingHappensWhileAGestureIsHeld) {
  AddButton(*root, "NextButton", {0, 0}, "next");
  engine->input().Press({600, 100});
  StepFrames(1);
  // Called directly because PressConfirm would step two more frames before the release.
  EXPECT_FALSE(TapConfirmButton(*engine, names));
  engine->input().Release({600, 100});
  StepFrames(1);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace trovik::sdl

namespace trovik::window {
namespace {

TEST(ConfirmButtonOption, DefaultsToTheGameWindowsNamesAndIsReplacedWhenGiven) {
  std::string error, help;
  std::vector<std::string> words{"trovik", "--save-dir", "/tmp"};
  auto parse = [&] {
    // The pointers go into the strings of words, so argv is rebuilt on each call: the insert below
    // may move the strings and leave older pointers dangling.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return ParseWindowOptions(static_cast<int>(argv.size()), argv.data(), error, help);
  };
  auto defaults = parse();
  ASSERT_TRUE(defaults) << error;
  EXPECT_EQ(defaults->confirmButtons, (std::vector<std::string>{"NextButton", "CloseButton"}));
  // The option repeats: both names are kept in the order given, and neither default remains.
  words.insert(words.end(), {"--confirm-button", "YesButton", "--confirm-button", "OkButton"});
  auto given = parse();
  ASSERT_TRUE(given) << error;
  EXPECT_EQ(given->confirmButtons, (std::vector<std::string>{"YesButton", "OkButton"}));
}

}  // namespace
}  // namespace trovik::window
