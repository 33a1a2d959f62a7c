// Hit testing: which nodes a canvas point lands on, front-most first.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

class HitTest : public EngineFixture {
 protected:
  Node& root() {
    if (!root_) root_ = &engine->CreateRoot("Canvas");
    return *root_;
  }
  // A tappable box centred at a local position of its parent.
  Node& Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node& n = parent.AddChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    n.setAcceptsPointer(true);
    return n;
  }
  std::vector<std::string> NamesAt(Vec2 canvasPoint) {
    std::vector<std::string> names;
    for (Node* n : engine->HitTestAll(canvasPoint)) names.push_back(n->name());
    return names;
  }
  Node* root_ = nullptr;
};

// The canvas is 720 x 1280 with its origin at the lower left; a root's local
// origin is the canvas centre (360, 640).
TEST_F(HitTest, FrontMostFirstLaterSiblingsAndChildrenOverParents) {
  Node& back = Box(root(), "Back", {0, 0}, {400, 400});
  Box(back, "BackChild", {0, 0}, {100, 100});
  Box(root(), "Front", {50, 0}, {200, 200});
  EXPECT_EQ(NamesAt({360, 640}), (std::vector<std::string>{"Front", "BackChild", "Back"}));
  EXPECT_EQ(NamesAt({360 + 190, 640}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(NamesAt({10, 10}).empty());
}

TEST_F(HitTest, HiddenNodesAndTheirSubtreesTakeNoHits) {
  Node& parent = Box(root(), "Parent", {0, 0}, {300, 300});
  Box(parent, "Child", {0, 0}, {100, 100});
  parent.SetActive(false);
  EXPECT_TRUE(NamesAt({360, 640}).empty());
  parent.SetActive(true);
  EXPECT_EQ(NamesAt({360, 640}).front(), "Child");
}

TEST_F(HitTest, NodesThatDoNotAcceptPointersAreSkippedButTransparentOnesHit) {
  Node& deco = Box(root(), "Decoration", {0, 0}, {300, 300});
  deco.setAcceptsPointer(false);
  Node& area = Box(root(), "InvisibleArea", {0, 0}, {50, 50});
  area.EnsureImage().color = Color::Clear();
  EXPECT_EQ(NamesAt({360, 640}), (std::vector<std::string>{"InvisibleArea"}));
  EXPECT_EQ(NamesAt({360 + 100, 640}), (std::vector<std::string>{}));
}

TEST_F(HitTest, MirroringFlipsChildPositions) {
  Node& parent = Box(root(), "Parent", {0, 0}, {20, 20});
  Box(parent, "Child", {200, 0}, {50, 50});
  EXPECT_EQ(NamesAt({360 + 200, 640}), (std::vector<std::string>{"Child"}));
  parent.setLocalScale({-1, 1, 1});
  EXPECT_TRUE(NamesAt({360 + 200, 640}).empty());
  EXPECT_EQ(NamesAt({360 - 200, 640}), (std::vector<std::string>{"Child"}));
}

TEST_F(HitTest, RotationTurnsTheRectangle) {
  // A thin horizontal bar turned by 90 degrees becomes vertical.
  Box(root(), "Bar", {0, 0}, {300, 20});
  EXPECT_FALSE(NamesAt({360 + 140, 640}).empty());
  EXPECT_TRUE(NamesAt({360, 640 + 140}).empty());
  root().child(0)->setRotation(90);
  EXPECT_TRUE(NamesAt({360 + 140, 640}).empty());
  EXPECT_FALSE(NamesAt({360, 640 + 140}).empty());
}

TEST_F(HitTest, ScaleGrowsTheHitArea) {
  Node& box = Box(root(), "Box", {0, 0}, {100, 100});
  EXPECT_TRUE(NamesAt({360 + 80, 640}).empty());
  box.setLocalScale({2, 2, 1});
  EXPECT_FALSE(NamesAt({360 + 80, 640}).empty());
  box.setLocalScale({0, 0, 1});  // degenerate: nothing to hit, and no crash
  EXPECT_TRUE(NamesAt({360, 640}).empty());
}

TEST_F(HitTest, MasksClipTheirDescendants) {
  Node& mask = Box(root(), "Mask", {0, 0}, {100, 100});
  mask.setMask(true);
  Node& inner = Box(mask, "Inner", {0, 0}, {20, 20});
  Node& wide = inner.AddChild("Wide");  // a grandchild reaching outside the mask
  wide.setSize({400, 20});
  wide.setAcceptsPointer(true);
  EXPECT_EQ(NamesAt({360 + 150, 640}), (std::vector<std::string>{}));
  EXPECT_EQ(NamesAt({360 + 40, 640}), (std::vector<std::string>{"Wide", "Mask"}));
  mask.setMask(false);
  EXPECT_EQ(NamesAt({360 + 150, 640}), (std::vector<std::string>{"Wide"}));
}

TEST_F(HitTest, RootsFollowTheirSortOrder) {
  Node& low = engine->CreateRoot("Low");
  Node& high = engine->CreateRoot("High");
  high.setSortOrder(10);
  Box(high, "OnHigh", {0, 0}, {100, 100});
  Box(low, "OnLow", {0, 0}, {100, 100});
  EXPECT_EQ(NamesAt({360, 640}), (std::vector<std::string>{"OnHigh", "OnLow"}));
}

TEST_F(HitTest, CanvasAndLocalTransformsAreInverse) {
  Node& parent = Box(root(), "Parent", {100, -50}, {10, 10});
  parent.setRotation(30);
  parent.setLocalScale({-2, 1.5f, 1});
  Node& child = Box(parent, "Child", {40, 25}, {10, 10});
  const Vec2 canvas = child.canvasPosition();
  const Vec2 back = child.CanvasToLocal(canvas);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  child.setCanvasPosition({100, 200});
  EXPECT_NEAR(child.canvasPosition().x, 100, 1e-3);
  EXPECT_NEAR(child.canvasPosition().y, 200, 1e-3);
}

}  // namespace
}  // namespace trovik::test
