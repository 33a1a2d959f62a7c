// Component lifecycle: awake, enable, start, update, disable, destroy, and
// what survives a scene load.
#include <gtest/gtest.h>

#include "engine/routine.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

struct Journal {
  std::vector<std::string> entries;
};

class Recorder : public Component {
 public:
  Recorder(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(float) override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { j_.entries.push_back(tag_ + "." + what); }
  Journal& j_;
  std::string tag_;
};

// A scene source whose scenes are built by callbacks.
class LambdaScenes : public SceneSource {
 public:
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> scenes;
  int sceneCount() const override { return static_cast<int>(scenes.size()); }
  std::string sceneName(int i) const override { return scenes[i].first; }
  bool Build(Engine&, int i, Scene& s) override {
    scenes[i].second(s);
    return true;
  }
};

class Lifecycle : public EngineFixture {
 protected:
  Journal j;
};

TEST_F(Lifecycle, OrderOfCallsOverFramesAndVisibility) {
  Node& root = engine->CreateRoot("Root");
  root.AddComponent<Recorder>(j, "A");
  EXPECT_EQ(j.entries, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  StepFrames(2);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
  j.entries.clear();
  root.SetActive(false);
  StepFrames(1);
  root.SetActive(true);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(Lifecycle, HiddenNodesWakeWhenFirstShown) {
  Node& root = engine->CreateRoot("Root");
  Node& hidden = root.AddChild("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(j, "H");
  StepFrames(1);
  EXPECT_TRUE(j.entries.empty());
  hidden.SetActive(true);
  StepFrames(1);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.Start", "H.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEndsRefs) {
  Node& root = engine->CreateRoot("Root");
  Node& child = root.AddChild("Child");
  auto& rec = child.AddComponent<Recorder>(j, "C");
  Ref<Component> ref = rec.ref<Component>();
  StepFrames(1);
  j.entries.clear();
  child.Destroy();
  EXPECT_TRUE(ref);  // still there until the frame ends
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"C.Update", "C.OnDisable", "C.OnDestroy"}));
  EXPECT_EQ(root.childCount(), 0u);
}

TEST_F(Lifecycle, SceneLoadReplacesTheSceneButKeepsPersistentRoots) {
  auto scenes = std::make_shared<LambdaScenes>();
  scenes->scenes.push_back({"One", [&](Scene& s) {
                              auto n = std::make_unique<Node>("OneRoot");
                              n->AddComponent<Recorder>(j, "One");
                              s.roots.push_back(std::move(n));
                            }});
  scenes->scenes.push_back({"Two", [&](Scene& s) { s.roots.push_back(std::make_unique<Node>("TwoRoot")); }});
  engine->setSceneSource(scenes);
  Node& keeper = engine->CreateRoot("Keeper");
  keeper.AddComponent<Recorder>(j, "Keep");
  engine->DontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  Life listenerOwner;
  engine->AddSceneLoadedListener(listenerOwner, [&](const Scene& s) { loaded.push_back(s.name); });

  ASSERT_TRUE(engine->LoadSceneNow(0));
  EXPECT_NE(engine->FindVisible("OneRoot"), nullptr);
  ASSERT_TRUE(engine->LoadScene(1));
  EXPECT_EQ(engine->pendingSceneIndex(), 1);
  StepFrames(1);
  EXPECT_EQ(engine->activeScene().name, "Two");
  EXPECT_EQ(engine->FindVisible("OneRoot"), nullptr);
  EXPECT_NE(engine->FindVisible("Keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
  const auto& e = j.entries;
  EXPECT_NE(std::find(e.begin(), e.end(), "One.OnDestroy"), e.end());
  EXPECT_EQ(std::find(e.begin(), e.end(), "Keep.OnDestroy"), e.end());
  EXPECT_FALSE(engine->LoadScene(7));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Scene with build index 7 is not in the build list"));
}

// Routines started while a frame runs (from Start or Update) wait from that
// frame: a one-frame wait ends in the next frame, a timed wait counts from now.
class FrameWaiter : public Component {
 public:
  std::vector<std::uint64_t> resumedAt;
  void Start() override { StartRoutine(Run()); }
  Routine Run() {
    co_await NextFrame{};
    resumedAt.push_back(engine().frameCount());
    co_await WaitSeconds{0.5f};
    resumedAt.push_back(engine().frameCount());
  }
};

TEST_F(Lifecycle, RoutinesStartedDuringAFrameWaitFromThatFrame) {
  StepFrames(3);
  auto& waiter = engine->CreateRoot("Root").AddComponent<FrameWaiter>();
  StepFrames(1);  // frame 4: Start runs, the routine waits for frame 5
  EXPECT_TRUE(waiter.resumedAt.empty());
  StepFrames(40);
  EXPECT_EQ(waiter.resumedAt, (std::vector<std::uint64_t>{5, 35}));
}

TEST_F(Lifecycle, FixedClockCountsExactFrames) {
  StepFrames(60);
  EXPECT_EQ(engine->frameCount(), 60u);
  EXPECT_NEAR(engine->time(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(engine->deltaTime(), static_cast<float>(kFrame));
}

}  // namespace
}  // namespace trovik::test
