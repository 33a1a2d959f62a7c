// The look-up of shown nodes by name goes through the engine's name index; it
// must give exactly what a walk of the scene from front to back gives (later
// roots, later siblings and children before parents; a hidden node hides its
// subtree; a path's first name may be any node's). Random worlds are built and
// changed (shown, hidden, renamed, moved, reordered, destroyed) and after each
// change every name and some paths are looked up both ways.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

bool WalkShown(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

Node* WalkFrontToBack(Node& n, std::string_view head, std::string_view rest) {
  if (!n.activeSelf()) return nullptr;
  for (size_t i = n.childCount(); i-- > 0;)
    if (Node* found = WalkFrontToBack(*n.child(i), head, rest)) return found;
  if (n.name() != head) return nullptr;
  Node* target = rest.empty() ? &n : n.FindPath(rest);
  return target && WalkShown(*target) ? target : nullptr;
}

// The lookup as a walk of every root.
Node* WalkFind(const Engine& engine, std::string_view nameOrPath) {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  auto roots = engine.RootsInDrawOrder();
  for (size_t i = roots.size(); i-- > 0;)
    if (Node* found = WalkFrontToBack(*roots[i], head, rest)) return found;
  return nullptr;
}

void Collect(Node& n, std::vector<Node*>& out) {
  out.push_back(&n);
  for (size_t i = 0; i < n.childCount(); ++i) Collect(*n.child(i), out);
}

struct WorldCase {
  unsigned seed;
  int roots;
  int nodes;
  int names;  // few names: many nodes share each
};

void PrintTo(const WorldCase& c, std::ostream* os) {
  *os << "seed" << c.seed << "_" << c.roots << "roots_" << c.nodes << "nodes_" << c.names << "names";
}

class NameIndexMatchesWalk : public EngineFixture, public ::testing::WithParamInterface<WorldCase> {
 protected:
  std::string Name(std::mt19937& rng) {
    return "N" + std::to_string(std::uniform_int_distribution<int>(0, GetParam().names - 1)(rng));
  }
  std::vector<Node*> AllNodes() const {
    std::vector<Node*> all;
    for (Node* r : engine->RootsInDrawOrder()) Collect(*r, all);
    return all;
  }
  // Every name, every name under every name, a missing name; shown-ness of every node.
  void ExpectSameAnswers(const std::string& after) {
    std::vector<std::string> queries{"Missing", "", "N0/Missing"};
    for (int i = 0; i < GetParam().names; ++i) {
      queries.push_back("N" + std::to_string(i));
      for (int j = 0; j < GetParam().names; j += 2)
        queries.push_back("N" + std::to_string(i) + "/N" + std::to_string(j));
    }
    for (const auto& q : queries) ASSERT_EQ(engine->FindVisible(q), WalkFind(*engine, q)) << q << " after " << after;
    for (Node* n : AllNodes()) ASSERT_EQ(n->activeInHierarchy(), WalkShown(*n)) << n->Path() << " after " << after;
  }
};

TEST_P(NameIndexMatchesWalk, AfterEveryChange) {
  const WorldCase c = GetParam();
  std::mt19937 rng(c.seed);
  auto pick = [&](const std::vector<Node*>& v) { return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)]; };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  for (int r = 0; r < c.roots; ++r) {
    Node& root = engine->CreateRoot(Name(rng));
    root.setSortOrder(std::uniform_int_distribution<int>(-1, 1)(rng));
    if (r == 0) engine->DontDestroyOnLoad(root);
  }
  for (int i = 0; i < c.nodes; ++i) {
    Node& n = pick(AllNodes())->AddChild(Name(rng));
    if (chance(20)) n.SetActive(false);
  }
  ExpectSameAnswers("building");
  for (int step = 0; step < 120; ++step) {
    const auto all = AllNodes();
    Node* n = pick(all);
    std::string what;
    switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
      case 0:
        n->SetActive(!n->activeSelf());
        what = "showing or hiding " + n->Path();
        break;
      case 1:
        what = "renaming " + n->Path();
        n->setName(Name(rng));
        break;
      case 2:
        what = "moving " + n->Path();
        n->SetParent(pick(all));  // refused into its own subtree or for a root
        break;
      case 3:
        what = "reordering " + n->Path();
        n->SetSiblingIndex(std::uniform_int_distribution<int>(0, 5)(rng));
        break;
      case 4:
        if (!n->parent()) continue;
        what = "destroying " + n->Path();
        n->Destroy();
        StepFrames(1);
        break;
      case 5:
        what = "adding under " + n->Path();
        n->AddChild(Name(rng)).SetActive(chance(70));
        break;
      default: {
        // Children moved behind the others at once, in a random order.
        std::vector<Node*> order;
        for (size_t i = 0; i < n->childCount(); ++i)
          if (chance(50)) order.push_back(n->child(i));
        std::shuffle(order.begin(), order.end(), rng);
        what = "moving " + std::to_string(order.size()) + " children of " + n->Path() + " to the end";
        n->MoveChildrenToEnd(order);
        break;
      }
    }
    ExpectSameAnswers(what);
  }
}

INSTANTIATE_TEST_SUITE_P(RandomWorlds, NameIndexMatchesWalk,
                         ::testing::Values(WorldCase{1, 1, 40, 4}, WorldCase{2, 3, 120, 6}, WorldCase{3, 4, 200, 12},
                                           WorldCase{4, 2, 80, 2}, WorldCase{5, 5, 300, 30}),
                         [](const auto& info) {
                           const WorldCase& c = info.param;
                           return "seed" + std::to_string(c.seed) + "_" + std::to_string(c.nodes) + "nodes_" +
                                  std::to_string(c.names) + "names";
                         });

// Moving children to the end at once orders them as moving each in turn does.
TEST(MoveChildrenToEnd, MatchesMovingEachInTurn) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 50; ++trial) {
    Node a("A"), b("B");
    std::vector<Node*> ca, cb;
    for (int i = 0; i < 12; ++i) {
      ca.push_back(&a.AddChild("C" + std::to_string(i)));
      cb.push_back(&b.AddChild("C" + std::to_string(i)));
    }
    std::vector<int> picks;
    for (int i = 0; i < 8; ++i) picks.push_back(std::uniform_int_distribution<int>(0, 11)(rng));  // repeats too
    std::vector<Node*> order;
    for (int p : picks) {
      ca[static_cast<size_t>(p)]->SetAsLastSibling();
      order.push_back(cb[static_cast<size_t>(p)]);
    }
    Node stranger("X");
    order.push_back(&stranger);  // not a child: passed over
    b.MoveChildrenToEnd(order);
    for (size_t i = 0; i < 12; ++i) ASSERT_EQ(a.child(i)->name(), b.child(i)->name()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace trovik::test
