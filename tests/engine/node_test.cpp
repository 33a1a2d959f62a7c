// Node placement, layout rectangles, hierarchy and lookup.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

TEST(NodeLayout, ResizingKeepsTheCentre) {
  Node root("Root");
  root.setSize({720, 1280});
  Node& n = root.AddChild("N");
  n.setSize({100, 50});
  n.setLocalPosition(Vec2{30, -20});
  // The position is that of the centre, so growing spreads to both sides: 300 wide around x 30
  // starts at 30 - 150 = -120, and 10 high around y -20 starts at -25.
  n.setSize({300, 10});
  EXPECT_EQ(n.localPosition(), (Vec3{30, -20, 0}));
  EXPECT_EQ(n.size(), (Vec2{300, 10}));
  EXPECT_EQ(n.rectInParent(), (Rect{-120, -25, 300, 10}));
}

TEST(NodeLayout, StretchedAnchorsFollowTheParent) {
  Node root("Root");
  root.setSize({720, 1280});
  Node& bar = root.AddChild("Bar");
  // Full width, 200 high, glued to the bottom edge.
  bar.setAnchors({0, 0}, {1, 0});
  bar.setOffsets({0, 0}, {0, 200});
  EXPECT_EQ(bar.size(), (Vec2{720, 200}));
  // Positions count from the parent's centre. The bottom edge lies at -640 and the bar's centre is
  // 100 above it, giving -540; with a parent 1000 high it is -500 + 100 = -400.
  EXPECT_EQ(bar.localPosition(), (Vec3{0, -540, 0}));
  root.setSize({1000, 1000});
  EXPECT_EQ(bar.size(), (Vec2{1000, 200}));
  EXPECT_EQ(bar.localPosition(), (Vec3{0, -400, 0}));
  // Moving and resizing a stretched node shifts its offsets.
  bar.setLocalPosition(Vec2{10, -400});
  bar.setSize({900, 100});
  // Offsets are measured from the anchored edges. 900 wide around x 10 spans -440 to 460 in a
  // parent spanning -500 to 500, so 60 and -40. Vertically -450 to -350 lies 50 to 150 above the
  // bottom edge.
  EXPECT_EQ(bar.offsetMin(), (Vec2{60, 50}));
  EXPECT_EQ(bar.offsetMax(), (Vec2{-40, 150}));
  EXPECT_FLOAT_EQ(bar.height(), 100);
}

TEST(NodeLayout, CornerAnchorsPlaceRelativeToThatCorner) {
  Node root("Root");
  root.setSize({720, 1280});
  Node& button = root.AddChild("TopRight");
  button.setAnchors({1, 1}, {1, 1});
  button.setOffsets({-120, -120}, {-20, -20});
  // The corner is at (360, 640), and the middle of offsets -120 and -20 is -70 on both axes.
  EXPECT_EQ(button.localPosition(), (Vec3{360 - 70, 640 - 70, 0}));
}

TEST(NodeHierarchy, SiblingOrderAndReparenting) {
  Node root("Root");
  Node& a = root.AddChild("A");
  Node& b = root.AddChild("B");
  Node& c = root.AddChild("C");
  c.SetAsFirstSibling();
  EXPECT_EQ(root.child(0), &c);
  a.SetAsLastSibling();
  EXPECT_EQ(root.child(2), &a);
  // The order went from A, B, C to C, A, B and then to C, B, A, which leaves B in the middle.
  EXPECT_EQ(b.siblingIndex(), 1);
  EXPECT_TRUE(b.SetParent(&a));
  EXPECT_EQ(b.parent(), &a);
  EXPECT_FALSE(a.SetParent(&b));  // into its own subtree
  // FindPath starts below the node it is called on, while Path also includes the root's own name.
  EXPECT_EQ(root.FindPath("A/B"), &b);
  EXPECT_EQ(b.Path(), "Root/A/B");
  EXPECT_EQ(root.FindPath("A/X"), nullptr);
}

TEST(NodeHierarchy, VisibilityInHierarchy) {
  Node root("Root");
  Node& a = root.AddChild("A");
  Node& b = a.AddChild("B");
  // Hiding a parent leaves the child's own flag alone; only the answer for the whole hierarchy
  // changes.
  a.SetActive(false);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.activeInHierarchy());
}

TEST(NodeHierarchy, RefsToDestroyedNodesReadNull) {
  auto root = std::make_unique<Node>("Root");
  Ref<Node> child = root->AddChild("Child").ref();
  EXPECT_TRUE(child);
  // This tree belongs to no engine, so no frame end is awaited and the node is gone at once.
  child->Destroy();
  EXPECT_FALSE(child);
  Ref<Node> r = root->ref();
  // A Ref does not keep its node alive: resetting the owning pointer destroys the root, and the
  // Ref then reads null.
  root.reset();
  EXPECT_EQ(r.get(), nullptr);
}

class FindVisible : public EngineFixture {};

// A path may begin at any node, not just at a root, but a hidden node anywhere along it makes the
// lookup fail.
TEST_F(FindVisible, FindsShownNodesByNameOrPath) {
  Node& ui = engine->CreateRoot("UI");
  Node& w1 = ui.AddChild("GameClearWindow");
  w1.AddChild("CloseButton");
  Node& w2 = ui.AddChild("GameOverWindow");
  Node& close2 = w2.AddChild("CloseButton");
  w1.SetActive(false);
  EXPECT_EQ(engine->FindVisible("CloseButton"), &close2);
  EXPECT_EQ(engine->FindVisible("GameClearWindow/CloseButton"), nullptr);
  EXPECT_EQ(engine->FindVisible("UI/GameOverWindow/CloseButton"), &close2);
  w1.SetActive(true);
  // Two shown candidates: the front-most one (drawn last) wins.
  EXPECT_EQ(engine->FindVisible("CloseButton"), &close2);
  // Moves the second window behind the first, so the first window's button is now the front-most
  // match.
  w2.SetAsFirstSibling();
  EXPECT_EQ(engine->FindVisible("CloseButton"), w1.FindChild("CloseButton"));
  EXPECT_EQ(engine->FindVisible("Nothing"), nullptr);
}

// Empty component types that differ in nothing but their type, which is what the search goes by.
struct Marker : Component {};
struct OtherMarker : Component {};

class ComponentSearch : public EngineFixture {};

// Depth-first, children in order, the node itself first; hidden nodes count.
TEST_F(ComponentSearch, InChildrenFindsTheFirstInTheSubtreeDepthFirst) {
  Node& root = engine->CreateRoot("Root");
  Node& a = root.AddChild("A");
  Node& deep = a.AddChild("Deep");
  Node& b = root.AddChild("B");
  b.SetActive(false);
  Marker& inB = b.AddComponent<Marker>();
  // B is hidden, yet its marker is found, unlike in a FindVisible lookup.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &inB);
  Marker& inDeep = deep.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &inDeep);  // A's subtree comes before B
  EXPECT_EQ(b.GetComponentInChildren<Marker>(), &inB);
  Marker& own = root.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &own);
  EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), nullptr);
  EXPECT_EQ(deep.GetComponentInChildren<OtherMarker>(), nullptr);
}

}  // namespace
}  // namespace trovik::test
