// Escape as the phone's back gesture: it taps the shown back button, but only
// when a finger could (nothing covers it, no gesture is held).
#include <gtest/gtest.h>

#include "backends/sdl/back_key.h"
#include "engine/button.h"
#include "support/engine_fixture.h"

namespace trovik::sdl {
namespace {

// Each button's listener appends its name to clicks, so a test reads from one list which button
// was tapped, how often and in what order.
class BackKeyTest : public test::EngineFixture {
 protected:
  Button& AddButton(Node& parent, const std::string& name, Vec2 position) {
    Node& n = parent.AddChild(name);
    n.setSize({100, 100});
    n.setLocalPosition(position);
    n.EnsureImage();
    n.setAcceptsPointer(true);
    auto& b = n.AddComponent<Button>();
    // The listener outlives this call, so it keeps its own copy of name, not the caller's
    // reference.
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void SetUp() override {
    test::EngineFixture::SetUp();
    root = &engine->CreateRoot("Canvas");
  }

  Node* root = nullptr;
  std::vector<std::string> clicks;
  const std::vector<std::string> names{"BackButton", "CloseButton"};
};

// CloseButton is added first, yet BackButton must win: the order of names decides, not the order
// of the nodes.
TEST_F(BackKeyTest, TapsTheFirstShownBackButton) {
  AddButton(*root, "CloseButton", {0, 0});
  AddButton(*root, "BackButton", {200, 300});
  ASSERT_TRUE(TapBackButton(*engine, names));
  StepFrames(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"BackButton"});
}

TEST_F(BackKeyTest, AHiddenBackButtonLeavesTheNextName) {
  AddButton(*root, "BackButton", {200, 300}).node().SetActive(false);
  AddButton(*root, "CloseButton", {0, 0});
  ASSERT_TRUE(TapBackButton(*engine, names));
  StepFrames(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"CloseButton"});
}

// Curtain is not in names, so it can only block. It has a listener too, so empty clicks also shows
// that no tap landed on it.
TEST_F(BackKeyTest, NothingHappensWhenTheButtonIsCoveredOrAbsent) {
  EXPECT_FALSE(TapBackButton(*engine, names));
  AddButton(*root, "BackButton", {0, 0});
  AddButton(*root, "Curtain", {0, 0});  // drawn over it, takes the taps
  EXPECT_FALSE(TapBackButton(*engine, names));
  StepFrames(2);
  EXPECT_TRUE(clicks.empty());
}

// The gesture is held away from the button, so the refusal comes from the held pointer and not
// from something covering the button.
TEST_F(BackKeyTest, NothingHappensWhileAGestureIsHeld) {
  AddButton(*root, "BackButton", {0, 0});
  engine->input().Press({600, 100});
  StepFrames(1);
  EXPECT_FALSE(TapBackButton(*engine, names));
  engine->input().Release({600, 100});
  StepFrames(1);
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace trovik::sdl
