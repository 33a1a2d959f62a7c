// Snapshots of a scene at rest: a restore puts every value back without a
// call, and is refused (changing nothing) when the scene is no longer the
// one copied.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/routine.h"
#include "engine/scene_snapshot.h"
#include "engine/tween.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

// A component whose members are its state, counting the engine's calls.
class Tally : public Component {
 public:
  std::unique_ptr<Component> CopyValues() const override { return CopyComponentValues(*this); }
  void TakeValues(const Component& copy) override { TakeComponentValues(*this, copy); }
  bool CopyValuesInto(Component& copy) const override { return CopyComponentValuesInto(*this, copy); }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Update(float) override { ++updates; }

  int value = 0;
  std::string label;
  int enables = 0;
  int disables = 0;
  int updates = 0;
};

// One without copies of its values.
class Opaque : public Component {};

Routine WaitLong() { co_await WaitSeconds{100.0f}; }

class SceneSnapshotTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    root = &engine->CreateRoot("Root");
    a = &root->AddChild("A");
    b = &root->AddChild("B");
    c = &root->AddChild("C");
    tally = &a->AddComponent<Tally>();
    tally->value = 1;
    tally->label = "first";
    a->EnsureImage().color = Color{1, 0, 0, 1};
    b->EnsureText().text = "a text longer than a short string's own buffer";
    c->setLocalPosition(Vec3{10, 20, 0});
    StepFrames(1);
  }

  Node* root = nullptr;
  Node* a = nullptr;
  Node* b = nullptr;
  Node* c = nullptr;
  Tally* tally = nullptr;
};

TEST_F(SceneSnapshotTest, ARestorePutsEveryValueBackAndCallsNothing) {
  std::string why;
  const auto snapshot = SceneSnapshot::Take(*engine, &why);
  ASSERT_TRUE(snapshot) << why;
  const int enables = tally->enables;

  a->SetActive(false);
  a->image()->color = Color{0, 0, 1, 1};
  b->text()->text = "changed";
  c->setLocalPosition(Vec3{-5, 7, 0});
  c->setRotation(45);
  c->setLocalScale(Vec3{-1, 2, 1});
  c->SetAsFirstSibling();
  root->setSortOrder(9);
  tally->value = 5;
  tally->label = "second";
  const int disables = tally->disables;
  ASSERT_EQ(disables, 1);

  ASSERT_TRUE(snapshot->Restore(*engine, &why)) << why;
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->image()->color.b, 0.0f);
  EXPECT_EQ(a->image()->color.r, 1.0f);
  EXPECT_EQ(b->text()->text, "a text longer than a short string's own buffer");
  EXPECT_EQ(c->localPosition().x, 10.0f);
  EXPECT_EQ(c->localPosition().y, 20.0f);
  EXPECT_EQ(c->rotation(), 0.0f);
  EXPECT_EQ(c->localScale().x, 1.0f);
  EXPECT_EQ(root->child(0), a);
  EXPECT_EQ(root->child(2), c);
  EXPECT_EQ(root->sortOrder(), 0);
  EXPECT_EQ(tally->value, 1);
  EXPECT_EQ(tally->label, "first");
  // The counts are members too: back to what they were, and no call since.
  EXPECT_EQ(tally->enables, enables);
  EXPECT_EQ(tally->disables, 0);
  // The engine sees the node shown again: the component is updated.
  const int updates = tally->updates;
  StepFrames(1);
  EXPECT_EQ(tally->updates, updates + 1);
  EXPECT_EQ(tally->enables, enables);
}

// A snapshot written over an older one's storage holds its own moment, not
// the older one's: every value, the component's included, is written again.
TEST_F(SceneSnapshotTest, ASnapshotTakenOverASpareHoldsItsOwnMoment) {
  auto older = SceneSnapshot::Take(*engine);
  ASSERT_TRUE(older);
  tally->value = 5;
  tally->label = "second, and longer than a short string's own buffer";
  b->text()->text = "changed";
  c->SetAsFirstSibling();
  a->SetActive(false);
  std::string why;
  const auto snapshot = SceneSnapshot::Take(*engine, &why, &*older);
  ASSERT_TRUE(snapshot) << why;
  EXPECT_EQ(older->nodeCount(), 0u);

  tally->value = 9;
  tally->label = "third";
  b->text()->text = "changed again";
  a->SetActive(true);
  a->SetAsFirstSibling();
  ASSERT_TRUE(snapshot->Restore(*engine, &why)) << why;
  EXPECT_EQ(tally->value, 5);
  EXPECT_EQ(tally->label, "second, and longer than a short string's own buffer");
  EXPECT_EQ(b->text()->text, "changed");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(root->child(0), c);
  EXPECT_EQ(root->child(1), a);
  EXPECT_EQ(root->child(2), b);
}

TEST_F(SceneSnapshotTest, AComponentAddedSinceIsTakenOffAgain) {
  const auto snapshot = SceneSnapshot::Take(*engine);
  ASSERT_TRUE(snapshot);
  Ref<Tally> added = b->AddComponent<Tally>().ref<Tally>();
  StepFrames(1);  // started and in the frame's update list
  ASSERT_GT(added->updates, 0);
  ASSERT_TRUE(snapshot->Restore(*engine));
  EXPECT_TRUE(b->components().empty());
  EXPECT_FALSE(added);
  const int updates = tally->updates;
  StepFrames(1);  // the frame's lists no longer hold it (the sanitizers would say so)
  EXPECT_EQ(tally->updates, updates + 1);
}

TEST_F(SceneSnapshotTest, ASceneWithAComponentThatCannotCopyItsValuesIsNotTaken) {
  c->AddComponent<Opaque>();
  std::string why;
  EXPECT_FALSE(SceneSnapshot::Take(*engine, &why));
  EXPECT_NE(why.find("Root/C"), std::string::npos) << why;
}

// What a change may touch.
struct World {
  Engine& engine;
  Node& b;
  Node& c;
  Tally& tally;
};

struct Refusal {
  std::string name;
  std::function<void(World&)> change;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

const Refusal kRefusals[] = {
    {"NodeMadeSince", [](World& w) { w.b.AddChild("New"); }},
    {"NodeDestroyedSince", [](World& w) { w.c.Destroy(); }},
    {"NodeMovedSince", [](World& w) { w.c.SetParent(&w.b); }},
    {"NodeRenamedSince", [](World& w) { w.c.setName("Other"); }},
    {"DestroyPending", [](World& w) { w.engine.Destroy(w.c); }},
    {"RoutineOfTheSceneStartedSince", [](World& w) { w.tally.StartRoutine(WaitLong()); }},
    {"TweenRunning", [](World& w) { w.engine.tweens().TweenLocalPosition(w.b, Vec3{1, 1, 0}, 1.0f); }},
    {"RootAddedSince", [](World& w) { w.engine.CreateRoot("Second"); }},
};

class SceneSnapshotRefusal : public SceneSnapshotTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SceneSnapshotRefusal, IsRefusedAndChangesNothing) {
  const auto snapshot = SceneSnapshot::Take(*engine);
  ASSERT_TRUE(snapshot);
  tally->value = 7;
  World world{*engine, *b, *c, *tally};
  GetParam().change(world);
  std::string why;
  EXPECT_FALSE(snapshot->Restore(*engine, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(tally->value, 7);
}

INSTANTIATE_TEST_SUITE_P(Changes, SceneSnapshotRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
}  // namespace trovik::test
