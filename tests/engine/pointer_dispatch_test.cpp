// Pointer dispatch: press, drag, release and click reach the right receivers.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

// Writes one word into log for each callback in the order received, so a test can compare a whole
// gesture at once. The kinds given at construction are what pointerEvents answers, so each test
// picks what its listener asks for.
class Listener : public Component {
 public:
  explicit Listener(std::uint8_t kinds) : kinds_(kinds) {}
  std::uint8_t pointerEvents() const override { return kinds_; }
  void OnPointerDown(const PointerEvent&) override { log.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { log.push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
  void OnBeginDrag(const PointerEvent&) override { log.push_back("begin"); }
  void OnDrag(const PointerEvent& e) override { log.push_back("drag"); last = e.position; }
  void OnEndDrag(const PointerEvent&) override { log.push_back("end"); }
  std::vector<std::string> log;
  Vec2 last{};

 private:
  std::uint8_t kinds_;
};

constexpr std::uint8_t kAll = PointerEventKind::Down | PointerEventKind::Up | PointerEventKind::Click |
                              PointerEventKind::BeginDrag | PointerEventKind::Drag | PointerEventKind::EndDrag;

class PointerDispatch : public EngineFixture {
 protected:
  // The first call creates the root and later ones reuse it, so the boxes of one test are
  // siblings. In these tests a box at local (0, 0) is hit at (360, 640), and one at (-200, 0) at
  // (160, 640).
  Node& Box(const std::string& name, Vec2 pos) {
    if (!root_) root_ = &engine->CreateRoot("Canvas");
    Node& n = root_->AddChild(name);
    n.setSize({100, 100});
    n.setLocalPosition(pos);
    n.setAcceptsPointer(true);
    return n;
  }
  void Tap(Vec2 p) {
    engine->input().Press(p);
    engine->input().Release(p);
    StepFrames(1);
  }
  Node* root_ = nullptr;
};

TEST_F(PointerDispatch, ClickNeedsPressAndReleaseOnTheSameReceiver) {
  // EndDrag stays in this mask, yet no "end" is expected in the log, because no drag ever begins
  // here.
  auto& a = Box("A", {-200, 0}).AddComponent<Listener>(kAll & ~(PointerEventKind::Drag | PointerEventKind::BeginDrag));
  auto& b = Box("B", {200, 0}).AddComponent<Listener>(kAll);
  Tap({160, 640});
  EXPECT_EQ(a.log, (std::vector<std::string>{"down", "up", "click"}));
  a.log.clear();
  engine->input().Press({160, 640});
  // The release lands on b, 400 to the right of the press. The pressed a still hears "up" but gets
  // no click, and b hears nothing although it listens for all kinds.
  engine->input().Release({560, 640});
  StepFrames(1);
  EXPECT_EQ(a.log, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(b.log.empty());
  EXPECT_FALSE(engine->input().primaryHeld());
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestHandler) {
  Node& button = Box("Button", {0, 0});
  auto& handler = button.AddComponent<Listener>(static_cast<std::uint8_t>(PointerEventKind::Click));
  Node& label = button.AddChild("Label");
  label.setSize({80, 40});
  label.setAcceptsPointer(true);  // the label is hit, the button handles it
  Tap({360, 640});
  EXPECT_EQ(handler.log, (std::vector<std::string>{"click"}));
}

TEST_F(PointerDispatch, DragFollowsThePressReceiverUntilRelease) {
  auto& item = Box("Item", {0, 0}).AddComponent<Listener>(kAll);
  Box("Target", {0, 300});
  engine->input().Press({360, 640});
  StepFrames(1);
  EXPECT_TRUE(engine->input().primaryHeld());
  engine->input().Move({362, 641});  // under the drag threshold
  // This move passes the threshold and brings "begin" and "drag" together; the next one brings one
  // more "drag".
  engine->input().Move({360, 800});
  engine->input().Move({360, 940});
  engine->input().Release({360, 940});
  StepFrames(1);
  EXPECT_EQ(item.log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(item.last, (Vec2{360, 940}));
}

TEST_F(PointerDispatch, ReceiverDestroyedMidGestureIsSkipped) {
  Node& box = Box("Box", {0, 0});
  box.AddComponent<Listener>(kAll);
  engine->input().Press({360, 640});
  // The press gets a frame of its own, so the gesture is already under way when the box is
  // destroyed.
  StepFrames(1);
  box.Destroy();
  StepFrames(1);
  engine->input().Move({360, 900});
  engine->input().Release({360, 900});
  StepFrames(1);  // must not touch the destroyed node
  SUCCEED();
}

}  // namespace
}  // namespace trovik::test
