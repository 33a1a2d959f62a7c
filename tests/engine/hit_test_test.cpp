// Hit testing: which nodes a canvas point lands on, front-most first.
#include <functional>
#include <ostream>
#include <random>

#include <gtest/gtest.h>

#include "engine/scene_snapshot.h"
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

// The walk over every node, as the hit test made it before subtrees were
// passed over by their boxes: the answers must be the same nodes in the same order.
void WalkEverything(Node& n, const Affine2D& parentToCanvas, Vec2 p, std::vector<Node*>& out) {
  if (!n.activeSelf()) return;
  const Affine2D m = parentToCanvas * n.LocalToParent();
  bool inRect = false;
  if (n.isMask() || n.acceptsPointer()) {
    Affine2D inv;
    if (m.Inverse(inv)) inRect = n.localRect().Contains(inv.Apply(p));
  }
  if (!n.isMask() || inRect)
    for (size_t i = n.childCount(); i-- > 0;) WalkEverything(*n.child(i), m, p, out);
  if (n.acceptsPointer() && inRect) out.push_back(&n);
}

// Random trees of mirrored, turned, scaled, anchored, masked and hidden nodes,
// changed between tests: every answer is the full walk's, and the front-most
// hit is its first.
TEST_F(HitTest, AnswersAreThoseOfTheWalkOverEveryNode) {
  std::mt19937 random(7);
  const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Node*> nodes{&root()};
  for (int i = 0; i < 300; ++i) {
    Node& parent = *nodes[random() % nodes.size()];
    Node& n = Box(parent, "N" + std::to_string(i), {uniform(-300, 300), uniform(-500, 500)},
                  {uniform(5, 200), uniform(5, 200)});
    if (random() % 4 == 0) n.setLocalScale({random() % 2 ? -1.0f : uniform(0.3f, 2), uniform(0.3f, 2), 1});
    if (random() % 5 == 0) n.setRotation(uniform(-180, 180));
    if (random() % 6 == 0) n.setAcceptsPointer(false);
    if (random() % 12 == 0) n.setMask(true);
    if (random() % 10 == 0) n.setAnchors({uniform(0, 0.5f), uniform(0, 0.5f)}, {uniform(0.5f, 1), uniform(0.5f, 1)});
    nodes.push_back(&n);
  }
  const Affine2D canvas = Affine2D::Translate({360, 640});
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 400; ++k) {
      const Vec2 p{uniform(-50, 770), uniform(-50, 1330)};
      std::vector<Node*> expected;
      WalkEverything(root(), canvas, p, expected);
      ASSERT_EQ(engine->HitTestAll(p), expected) << "round " << round << " at " << p.x << ", " << p.y;
      // The front-most alone, from a walk that stops there.
      ASSERT_EQ(engine->HitTest(p), expected.empty() ? nullptr : expected.front())
          << "round " << round << " at " << p.x << ", " << p.y;
    }
    // Changes of every kind the boxes depend on, here and there in the tree.
    for (int c = 0; c < 40; ++c) {
      Node& n = *nodes[1 + random() % (nodes.size() - 1)];
      switch (random() % 8) {
        case 0: n.setLocalPosition(Vec2{uniform(-300, 300), uniform(-500, 500)}); break;
        case 1: n.setSize({uniform(5, 300), uniform(5, 300)}); break;
        case 2: n.setLocalScale({uniform(-2, 2), uniform(0.2f, 2), 1}); break;
        case 3: n.setRotation(uniform(-180, 180)); break;
        case 4: n.SetActive(!n.activeSelf()); break;
        case 5: n.setAcceptsPointer(!n.acceptsPointer()); break;
        case 6: n.setOffsets({uniform(-100, 0), uniform(-100, 0)}, {uniform(0, 100), uniform(0, 100)}); break;
        default: {
          Node& to = *nodes[random() % nodes.size()];
          n.SetParent(&to);  // refused inside its own subtree
        }
      }
    }
  }
}

// A change made after a hit test is seen by the next one.
struct ChangeCase {
  const char* name;
  // Changes the tree built by TreeForChanges; returns the point to test.
  std::function<Vec2(Engine&, Node& root)> change;
  std::vector<std::string> expected;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class HitTestAfterChange : public HitTest, public ::testing::WithParamInterface<ChangeCase> {};

// Canvas/Group (a stretched panel over the left half) /Item, and Canvas/Other.
TEST_P(HitTestAfterChange, TheNextTestSeesIt) {
  Node& group = root().AddChild("Group");
  group.setAnchors({0, 0}, {0.5f, 1});
  group.setOffsets({0, 0}, {0, 0});
  Node& panel = Box(group, "Panel", {0, 0}, {0, 0});
  panel.setAnchors({0, 0}, {1, 1});
  panel.setOffsets({0, 0}, {0, 0});
  Box(panel, "Item", {0, 0}, {40, 40});
  Box(root(), "Other", {200, 0}, {40, 40});
  // Boxes are made by a first test everywhere.
  EXPECT_EQ(NamesAt({180, 640}), (std::vector<std::string>{"Item", "Panel"}));
  EXPECT_EQ(NamesAt({560, 640}), (std::vector<std::string>{"Other"}));
  const Vec2 point = GetParam().change(*engine, root());
  engine->Step(kFrame);
  EXPECT_EQ(NamesAt(point), GetParam().expected);
}

Node& Named(Node& root, const char* path) { return *root.FindPath(path); }

INSTANTIATE_TEST_SUITE_P(
    Changes, HitTestAfterChange,
    ::testing::Values(
        ChangeCase{"ItemMoved",
                   [](Engine&, Node& r) {
                     Named(r, "Group/Panel/Item").setLocalPosition(Vec2{100, 300});
                     return Vec2{280, 940};
                   },
                   {"Item", "Panel"}},
        ChangeCase{"OtherGrown",
                   [](Engine&, Node& r) {
                     Named(r, "Other").setSize({400, 40});
                     return Vec2{400, 640};
                   },
                   {"Other"}},
        ChangeCase{"OtherScaled",
                   [](Engine&, Node& r) {
                     Named(r, "Other").setLocalScale({-8, 1, 1});
                     return Vec2{420, 640};
                   },
                   {"Other"}},
        ChangeCase{"OtherTurned",
                   [](Engine&, Node& r) {
                     Node& other = Named(r, "Other");
                     other.setSize({40, 400});
                     other.setRotation(90);
                     return Vec2{400, 640};
                   },
                   {"Other"}},
        ChangeCase{"GroupStretchedOverTheCanvas",
                   [](Engine&, Node& r) {
                     Named(r, "Group").setAnchors({0, 0}, {1, 1});
                     return Vec2{700, 20};
                   },
                   {"Panel"}},
        ChangeCase{"ItemMovedUnderOther",
                   [](Engine&, Node& r) {
                     Named(r, "Group/Panel/Item").SetParent(&Named(r, "Other"));
                     return Vec2{560, 640};
                   },
                   {"Item", "Other"}},
        ChangeCase{"OtherHidden",
                   [](Engine&, Node& r) {
                     Named(r, "Other").SetActive(false);
                     return Vec2{560, 640};
                   },
                   {}},
        ChangeCase{"PanelTakesNoPointers",
                   [](Engine&, Node& r) {
                     Named(r, "Group/Panel").setAcceptsPointer(false);
                     return Vec2{20, 20};
                   },
                   {}},
        ChangeCase{"ItemDestroyed",
                   [](Engine&, Node& r) {
                     Named(r, "Group/Panel/Item").Destroy();
                     return Vec2{180, 640};
                   },
                   {"Panel"}},
        ChangeCase{"ChildAddedToOther",
                   [](Engine&, Node& r) {
                     Node& added = Named(r, "Other").AddChild("Added");
                     added.setLocalPosition(Vec2{0, 500});
                     added.setAcceptsPointer(true);
                     return Vec2{560, 1140};
                   },
                   {"Added"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The same point asked again after a change, with no frame in between: the
// front-most hit is kept only while nothing it depends on has changed, so
// every kind of change is seen (each case turns the answer at the point).
struct RepeatCase {
  const char* name;
  std::function<void(Engine&, Node& root)> change;
  const char* expected;  // the front-most node's name afterwards, "" for none
  bool step = false;     // a frame first (a destruction waits for one)
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class HitTestAskedAgain : public HitTest, public ::testing::WithParamInterface<RepeatCase> {};

// Canvas/Back (big), Canvas/Holder/Front (tall, over Back's middle, in
// front: a later sibling; the point is on Front but outside Holder's own
// rectangle), Canvas/Hidden (off), and a root Overlay behind the canvas with
// a box at the point.
TEST_P(HitTestAskedAgain, SeesEveryKindOfChange) {
  Box(root(), "Back", {0, 0}, {600, 600});
  Node& holder = root().AddChild("Holder");
  holder.setSize({100, 200});
  Node& front = Box(holder, "Front", {0, 0}, {0, 0});
  front.setAnchors({0, 0}, {1, 1});  // follows the holder's size, reaching 100 past its top and bottom
  front.setOffsets({30, -100}, {-30, 100});
  root().AddChild("Hidden").SetActive(false);
  Node& overlay = engine->CreateRoot("Overlay");
  overlay.setSortOrder(-1);
  Box(overlay, "OverlayBox", {0, 150}, {20, 20});
  const Vec2 point{360, 640 + 150};
  ASSERT_EQ(engine->HitTest(point), &front);
  GetParam().change(*engine, root());
  if (GetParam().step) engine->Step(kFrame);
  const std::vector<Node*> all = engine->HitTestAll(point);
  Node* const hit = engine->HitTest(point);
  EXPECT_EQ(hit, all.empty() ? nullptr : all.front());
  EXPECT_EQ(hit ? hit->name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HitTestAskedAgain,
    ::testing::Values(
        RepeatCase{"Moved", [](Engine&, Node& r) { Named(r, "Holder").setLocalPosition(Vec2{200, 0}); }, "Back"},
        RepeatCase{"MovedAlongX", [](Engine&, Node& r) { Named(r, "Holder").setLocalX(200); }, "Back"},
        RepeatCase{"OffsetsMoved",
                   [](Engine&, Node& r) { Named(r, "Holder/Front").setOffsets({60, 0}, {-30, 0}); }, "Back"},
        RepeatCase{"ParentShrunkUnderAnAnchoredChild",
                   [](Engine&, Node& r) { Named(r, "Holder").setSize({100, 50}); }, "Back"},
        RepeatCase{"AnchorsMoved",
                   [](Engine&, Node& r) { Named(r, "Holder/Front").setAnchors({0, 0}, {1, 0.5f}); }, "Back"},
        RepeatCase{"ScaledToNothing",
                   [](Engine&, Node& r) { Named(r, "Holder").setLocalScale({1, 0, 1}); }, "Back"},
        RepeatCase{"Turned", [](Engine&, Node& r) { Named(r, "Holder").setRotation(90); }, "Back"},
        RepeatCase{"Hidden", [](Engine&, Node& r) { Named(r, "Holder/Front").SetActive(false); }, "Back"},
        RepeatCase{"ParentHidden", [](Engine&, Node& r) { Named(r, "Holder").SetActive(false); }, "Back"},
        RepeatCase{"TakesNoPointers",
                   [](Engine&, Node& r) { Named(r, "Holder/Front").setAcceptsPointer(false); }, "Back"},
        RepeatCase{"ParentMasksItOut",
                   [](Engine&, Node& r) { Named(r, "Holder").setMask(true); }, "Back"},
        RepeatCase{"MaskedOut",
                   [](Engine&, Node& r) {
                     // A mask whose rectangle misses the point clips all it holds.
                     Node& window = r.AddChild("Window");
                     window.setSize({50, 50});
                     window.setLocalPosition(Vec2{0, -200});
                     window.setMask(true);
                     Named(r, "Holder").SetParent(&window);
                   },
                   "Back"},
        RepeatCase{"BackBroughtToTheFront", [](Engine&, Node& r) { Named(r, "Back").SetAsLastSibling(); }, "Back"},
        RepeatCase{"HolderSentToTheBack", [](Engine&, Node& r) { Named(r, "Holder").SetSiblingIndex(0); }, "Back"},
        RepeatCase{"BackMovedToTheEnd",
                   [](Engine&, Node& r) { r.MoveChildrenToEnd({&Named(r, "Back")}); }, "Back"},
        RepeatCase{"MovedUnderAHiddenNode",
                   [](Engine&, Node& r) { Named(r, "Holder").SetParent(&Named(r, "Hidden")); }, "Back"},
        RepeatCase{"Destroyed", [](Engine&, Node& r) { Named(r, "Holder").Destroy(); }, "Back", true},
        RepeatCase{"ANodeAddedInFront",
                   [](Engine&, Node& r) {
                     Node& added = r.AddChild("Added");
                     added.setSize({20, 20});
                     added.setLocalPosition(Vec2{0, 150});
                     added.setAcceptsPointer(true);
                   },
                   "Added"},
        RepeatCase{"AnotherRootBroughtToTheFront",
                   [](Engine& e, Node&) {
                     for (Node* root : e.RootsInDrawOrder())
                       if (root->name() == "Overlay") root->setSortOrder(5);
                   },
                   "OverlayBox"},
        RepeatCase{"RestoredToAnEarlierMoment",
                   [](Engine& e, Node& r) {
                     // Taken with Front away, the point answered by Back in between.
                     Named(r, "Holder").setLocalX(200);
                     const auto away = SceneSnapshot::Take(e);
                     ASSERT_TRUE(away);
                     Named(r, "Holder").setLocalX(0);
                     ASSERT_EQ(e.HitTest({360, 640 + 150}), &Named(r, "Holder/Front"));
                     ASSERT_TRUE(away->Restore(e));
                   },
                   "Back"}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trovik::test
