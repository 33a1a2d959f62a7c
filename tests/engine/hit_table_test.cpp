// The hit table: taken once from a scene that stands still, it answers every
// point as the engine's own hit test does.
#include "engine/hit_table.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

std::vector<std::string> HitTableNames(const std::vector<Node*>& nodes) {
  std::vector<std::string> names;
  for (const Node* n : nodes) names.push_back(n->name());
  return names;
}

class HitTableTest : public EngineFixture {
 protected:
  // A tappable box centred at a local position of its parent.
  static Node& Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node& n = parent.AddChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    n.setAcceptsPointer(true);
    return n;
  }
  // Compares the table with the engine at one point; false (with a failure
  // naming the point) where they differ.
  bool SameAt(const HitTable& table, Vec2 p, const std::string& where) {
    const std::vector<Node*> all = engine->HitTestAll(p);
    const std::vector<Node*> tableAll = table.All(p);
    Node* const front = engine->HitTest(p);
    Node* const tableFront = table.Front(p);
    EXPECT_EQ(HitTableNames(tableAll), HitTableNames(all)) << where << " at " << p.x << ", " << p.y;
    EXPECT_EQ(tableFront, front) << where << " at " << p.x << ", " << p.y;
    return tableAll == all && tableFront == front;
  }
};

// One scene by hand, whose answers are known: a mask missed skips only its
// own subtree, a mask that takes pointers is hit after what it clips, later
// roots and later siblings come first.
TEST_F(HitTableTest, KnownSceneGivesTheKnownAnswers) {
  Node& back = engine->CreateRoot("BackRoot");
  Node& front = engine->CreateRoot("FrontRoot");
  front.setSortOrder(5);
  Node& mask = Box(back, "Mask", {0, 0}, {100, 100});
  mask.setMask(true);
  Box(mask, "Clipped", {0, 0}, {400, 20});
  Box(back, "Under", {0, 0}, {600, 600});  // a later sibling: in front of the mask
  Box(front, "OnTop", {150, 0}, {40, 40});
  const HitTable table = HitTable::Take(*engine);
  struct Case {
    Vec2 point;
    std::vector<std::string> names;
  };
  for (const Case& c : std::vector<Case>{{{360, 640}, {"Under", "Clipped", "Mask"}},
                                         {{360 + 150, 640}, {"OnTop", "Under"}},
                                         {{360 + 190, 640}, {"Under"}},
                                         {{360 + 50, 640 + 10}, {"Under", "Clipped", "Mask"}},  // the corners count
                                         {{10, 10}, {}}}) {
    EXPECT_EQ(HitTableNames(table.All(c.point)), c.names) << c.point.x << ", " << c.point.y;
    SameAt(table, c.point, "known scene");
  }
}

// A node scaled to (nearly) nothing has no inverse and is never hit, but a
// child scaled back up is; a mask without an inverse hides all it holds,
// even near the canvas origin.
TEST_F(HitTableTest, NodesWithoutAnInverseAreNeverHitAndSuchMasksHideTheirSubtree) {
  Node& root = engine->CreateRoot("Canvas");
  Node& flat = Box(root, "Flat", {0, 0}, {100, 100});
  flat.setLocalScale({1e-7f, 1e-7f, 1});
  Box(flat, "Regrown", {0, 0}, {40, 40}).setLocalScale({1e7f, 1e7f, 1});
  Node& flatMask = Box(root, "FlatMask", {-340, -620}, {100, 100});  // centred on canvas (20, 20)
  flatMask.setLocalScale({1e-7f, 1e-7f, 1});
  flatMask.setMask(true);
  Box(flatMask, "RegrownInMask", {0, 0}, {40, 40}).setLocalScale({1e7f, 1e7f, 1});
  Box(root, "Zero", {200, 0}, {100, 100}).setLocalScale({0, 1, 1});
  const HitTable table = HitTable::Take(*engine);
  struct Case {
    Vec2 point;
    std::vector<std::string> names;
  };
  for (const Case& c : std::vector<Case>{{{360, 640}, {"Regrown"}},
                                         {{360 + 30, 640}, {}},
                                         {{20, 20}, {}},
                                         {{10, 30}, {}},
                                         {{360 + 200, 640}, {}}}) {
    EXPECT_EQ(HitTableNames(table.All(c.point)), c.names) << c.point.x << ", " << c.point.y;
    SameAt(table, c.point, "scaled to nothing");
  }
}

// Random scenes of each kind the hit test must get right, each compared with
// the engine at a grid over the canvas, at random points, and on and just
// beside every rectangle's corners and edges.
struct SceneKind {
  const char* name;
  bool wholeNumbers;   // positions and sizes on whole units, unturned: edges fall on exact points
  int turnedIn;        // one node in so many is turned (0: none)
  int mirroredIn;      // ... mirrored or scaled
  int degenerateIn;    // ... scaled to nothing, or nearly (children may grow out of it again)
  int maskIn;          // ... a mask
  int hiddenIn;        // ... inactive
};
void PrintTo(const SceneKind& kind, std::ostream* os) { *os << kind.name; }

// On and just beside every node's rectangle's corners, edge middles and
// centre, in canvas points: where rounding decides.
std::vector<Vec2> EdgePoints(const std::vector<Node*>& nodes) {
  std::vector<Vec2> points;
  for (const Node* n : nodes) {
    const Affine2D toCanvas = n->LocalToCanvas();
    const Rect r = n->localRect();
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fy : {0.0f, 0.5f, 1.0f}) {
        const Vec2 p = toCanvas.Apply({r.x + r.width * fx, r.y + r.height * fy});
        points.insert(points.end(), {p, {std::nextafter(p.x, -1e9f), std::nextafter(p.y, 1e9f)},
                                     {std::nextafter(p.x, 1e9f), std::nextafter(p.y, -1e9f)}});
      }
  }
  return points;
}

class HitTableScenes : public HitTableTest, public ::testing::WithParamInterface<SceneKind> {
 protected:
  // Three roots with sort orders that tie and differ (one kept across
  // loads), and about 250 nodes hung at random under them.
  std::vector<Node*> BuildScene(std::mt19937& random) {
    const SceneKind& kind = GetParam();
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto whole = [&](int lo, int hi) { return static_cast<float>(lo + static_cast<int>(random() % (hi - lo + 1))); };
    const auto oneIn = [&](int n) { return n > 0 && random() % n == 0; };
    std::vector<Node*> nodes;
    Node& a = engine->CreateRoot("RootA");
    Node& b = engine->CreateRoot("RootB");
    Node& c = engine->CreateRoot("RootC");
    a.setSortOrder(2);
    c.setSortOrder(2);  // ties with A: drawn after it, as listed
    engine->DontDestroyOnLoad(b);
    nodes = {&a, &b, &c};
    for (int i = 0; i < 250; ++i) {
      Node& parent = *nodes[random() % nodes.size()];
      std::string name = "N";
      name += std::to_string(i);
      Node& n = kind.wholeNumbers
                    ? Box(parent, name, {whole(-300, 300), whole(-500, 500)},
                          {2 * whole(3, 100), 2 * whole(3, 100)})
                    : Box(parent, name, {uniform(-300, 300), uniform(-500, 500)},
                          {uniform(5, 200), uniform(5, 200)});
      if (oneIn(kind.mirroredIn)) n.setLocalScale({random() % 2 ? -1.0f : uniform(0.3f, 2), uniform(0.3f, 2), 1});
      if (oneIn(kind.turnedIn)) n.setRotation(random() % 3 ? uniform(-180, 180) : 90.0f * whole(-2, 2));
      if (oneIn(kind.degenerateIn)) {
        static constexpr float kScales[] = {0.0f, 1e-7f, 1e-4f, 1e4f};
        n.setLocalScale({kScales[random() % 4], kScales[random() % 4], 1});
      }
      if (oneIn(6)) n.setAcceptsPointer(false);
      if (oneIn(kind.maskIn)) n.setMask(true);
      if (oneIn(kind.hiddenIn)) n.SetActive(false);
      if (!kind.wholeNumbers && oneIn(10))
        n.setAnchors({uniform(0, 0.5f), uniform(0, 0.5f)}, {uniform(0.5f, 1), uniform(0.5f, 1)});
      nodes.push_back(&n);
    }
    return nodes;
  }
};

TEST_P(HitTableScenes, EveryPointIsAnsweredAsTheHitTestAnswersIt) {
  std::mt19937 random(11);
  const std::vector<Node*> nodes = BuildScene(random);
  const HitTable table = HitTable::Take(*engine);
  // A table of some of the nodes (every third, by name, and with it every
  // mask left holding none of them) answers as the hit test with the others
  // left out.
  const auto kept = [](const Node* n) { return n->name().size() > 1 && std::stoi(n->name().substr(1)) % 3 == 0; };
  const HitTable some = table.Only(kept);

  std::vector<Vec2> points;
  for (float x = -20; x <= 740; x += 20)
    for (float y = -20; y <= 1300; y += 20) points.push_back({x, y});
  for (int k = 0; k < 1500; ++k)
    points.push_back({std::uniform_real_distribution<float>(-50, 770)(random),
                      std::uniform_real_distribution<float>(-50, 1330)(random)});
  const std::vector<Vec2> edges = EdgePoints(nodes);
  points.insert(points.end(), edges.begin(), edges.end());

  int stacked = 0;  // points under two nodes or more: the order is put to the test
  int empty = 0;
  for (const Vec2 p : points) {
    ASSERT_TRUE(SameAt(table, p, GetParam().name));
    std::vector<Node*> keptHits;
    for (Node* n : engine->HitTestAll(p))
      if (kept(n)) keptHits.push_back(n);
    ASSERT_EQ(HitTableNames(some.All(p)), HitTableNames(keptHits)) << "only some, at " << p.x << ", " << p.y;
    const size_t under = engine->HitTestAll(p).size();
    stacked += under >= 2;
    empty += under == 0;
  }
  // The scene is a fair test: it has both crowded and empty places.
  EXPECT_GT(stacked, 100);
  EXPECT_GT(empty, 100);
}

// The table of a box (around a node's rectangle, as the checker asks for
// the points it tries on it; a random one; a single point) answers every
// point of the box as the whole table does, the table of some nodes too, and
// it leaves out what lies far away.
TEST_P(HitTableScenes, ABoxsTableAnswersEveryPointOfTheBoxAsTheWholeTable) {
  std::mt19937 random(23);
  const std::vector<Node*> nodes = BuildScene(random);
  const HitTable table = HitTable::Take(*engine);
  const HitTable some = table.Only([](const Node* n) { return n->name().size() > 1 && n->name()[1] % 2 == 0; });
  const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

  const std::vector<Vec2> edges = EdgePoints(nodes);
  std::vector<std::pair<Vec2, Vec2>> boxes;
  for (const Node* n : nodes) {
    const Affine2D toCanvas = n->LocalToCanvas();
    const Rect r = n->localRect();
    Vec2 lo = toCanvas.Apply({0, 0}), hi = lo;
    for (float fx : {0.1f, 0.9f})
      for (float fy : {0.1f, 0.9f}) {
        const Vec2 p = toCanvas.Apply({r.x + r.width * fx, r.y + r.height * fy});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y)) boxes.push_back({lo, hi});
  }
  for (int k = 0; k < 150; ++k) {
    const Vec2 lo{uniform(-50, 770), uniform(-50, 1330)};
    const float side = k % 3 == 0 ? 0.0f : uniform(1, 300);
    boxes.push_back({lo, {lo.x + side, lo.y + side * uniform(0.2f, 3)}});
  }

  HitTable near;
  HitTable someNear;
  int emptied = 0;  // boxes whose table is empty: something was left out
  int kept = 0;     // ... and not
  for (const auto& [lo, hi] : boxes) {
    table.Within(lo, hi, near);
    some.Within(lo, hi, someNear);
    emptied += near.empty();
    kept += !near.empty();
    std::vector<Vec2> points{lo, hi, {lo.x, hi.y}, {hi.x, lo.y}, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}};
    for (int k = 0; k < 40; ++k) points.push_back({uniform(lo.x, hi.x), uniform(lo.y, hi.y)});
    const auto inBox = [&](Vec2 p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
    for (size_t i = 0; i < edges.size() && points.size() < 120; ++i)
      if (inBox(edges[i])) points.push_back(edges[i]);
    for (const Vec2 p : points) {
      if (!inBox(p)) continue;
      ASSERT_EQ(HitTableNames(near.All(p)), HitTableNames(table.All(p))) << "box table, at " << p.x << ", " << p.y;
      ASSERT_EQ(near.Front(p), table.Front(p)) << "box table, at " << p.x << ", " << p.y;
      ASSERT_EQ(HitTableNames(someNear.All(p)), HitTableNames(some.All(p))) << "some, at " << p.x << ", " << p.y;
    }
  }
  EXPECT_GT(emptied, 10);
  EXPECT_GT(kept, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HitTableScenes,
    ::testing::Values(SceneKind{"WholeNumbersEdgesExact", true, 0, 0, 0, 8, 10},
                      SceneKind{"TurnedMirroredScaled", false, 3, 3, 0, 12, 10},
                      SceneKind{"DegenerateScales", false, 5, 4, 4, 10, 12},
                      SceneKind{"ManyMasks", false, 6, 6, 20, 3, 8}),
    [](const ::testing::TestParamInfo<SceneKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trovik::test
