// The hand cursor marks what a tap would act on: buttons, tappable objects and
// item icons; the arrow is shown everywhere else, also over a node that only
// swallows taps and over a greyed-out button.
#include <gtest/gtest.h>

#include "backends/sdl/pointer_cursor.h"
#include "engine/button.h"
#include "support/engine_fixture.h"

namespace trovik::sdl {
namespace {

// A receiver of the given pointer events, as game components are.
class Receiver : public Component {
 public:
  explicit Receiver(std::uint8_t events) : events_(events) {}
  std::uint8_t pointerEvents() const override { return events_; }

 private:
  std::uint8_t events_;
};

class PointerCursorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    test::EngineFixture::SetUp();
    root = &engine->CreateRoot("Canvas");
  }
  // A 100 x 100 node accepting pointers, centred at `position`.
  Node& AddTarget(Node& parent, const std::string& name, Vec2 position) {
    Node& n = parent.AddChild(name);
    n.setSize({100, 100});
    n.setLocalPosition(position);
    n.EnsureImage();
    n.setAcceptsPointer(true);
    return n;
  }

  Node* root = nullptr;
};

TEST_F(PointerCursorTest, HandOnlyOverWhatTakesATapOrAPress) {
  struct Case {
    const char* what;
    std::uint8_t events;
    CursorShape expected;
  };
  const Case cases[] = {
      {"tappable object", static_cast<std::uint8_t>(PointerEventKind::Click), CursorShape::Hand},
      {"item icon", PointerEventKind::Down | PointerEventKind::Drag | PointerEventKind::Up, CursorShape::Hand},
      {"drag-only surface", static_cast<std::uint8_t>(PointerEventKind::Drag), CursorShape::Arrow},
      {"tap blocker", 0, CursorShape::Arrow},
  };
  float x = -300;
  for (const Case& c : cases) {
    Node& n = AddTarget(*root, c.what, {x, 0});
    n.AddComponent<Receiver>(c.events);
    EXPECT_EQ(CursorFor(*engine, n.canvasPosition()), c.expected) << c.what;
    x += 150;
  }
  EXPECT_EQ(CursorFor(*engine, {700, 1270}), CursorShape::Arrow) << "empty canvas";
}

TEST_F(PointerCursorTest, AButtonShowsTheHandUnlessGreyedOutOrCovered) {
  Node& node = AddTarget(*root, "OkButton", {0, 0});
  auto& button = node.AddComponent<Button>();
  // The button's label accepts pointers too; its taps go to the button.
  Node& label = AddTarget(node, "Label", {0, 0});
  label.setSize({40, 20});
  EXPECT_EQ(CursorFor(*engine, label.canvasPosition()), CursorShape::Hand);

  button.interactable = false;
  EXPECT_EQ(CursorFor(*engine, node.canvasPosition()), CursorShape::Arrow);
  button.interactable = true;

  AddTarget(*root, "Curtain", {0, 0});  // drawn over the button, swallows taps
  EXPECT_EQ(CursorFor(*engine, node.canvasPosition()), CursorShape::Arrow);
}

TEST_F(PointerCursorTest, AHiddenButtonLeavesTheArrow) {
  Node& node = AddTarget(*root, "OkButton", {0, 0});
  node.AddComponent<Button>();
  node.SetActive(false);
  EXPECT_EQ(CursorFor(*engine, {360, 640}), CursorShape::Arrow);
}

}  // namespace
}  // namespace trovik::sdl
