// Component lifecycle: awake, enable, start, update, disable, destroy, and
// what survives a scene load.
#include <algorithm>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/routine.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

// One list shared by several components, so the entries also record the order of calls between
// them. Tests clear it between phases to look at one stretch of frames alone.
struct Journal {
  std::vector<std::string> entries;
};

// Writes one entry for each lifecycle call it receives, so a test can compare the whole sequence
// with an expected list. The tag tells apart recorders that share a journal.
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
  // Joins the tag and the call with a dot: tag "A" and "Awake" give "A.Awake".
  // UpdateListAfterChange relies on this form when it cuts ".Update" off to get the tag back.
  void Note(const char* what) { j_.entries.push_back(tag_ + "." + what); }
  Journal& j_;
  std::string tag_;
};

// A scene source whose scenes are built by callbacks.
class LambdaScenes : public SceneSource {
 public:
  // The position in this vector is the build index that LoadScene and LoadSceneNow take; each pair
  // holds the scene's name and the callback that fills it.
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> scenes;
  int sceneCount() const override { return static_cast<int>(scenes.size()); }
  std::string sceneName(int i) const override { return scenes[i].first; }
  // The index is used unchecked, so it must lie between 0 and sceneCount() - 1.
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
  // Start runs once, ahead of the first Update, and not when the component is added. Two frames
  // therefore add one Start and two Updates.
  StepFrames(2);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
  j.entries.clear();
  root.SetActive(false);
  // The frame stepped while the root is hidden must add nothing. Showing the root again calls
  // OnEnable at once, without a second Awake.
  StepFrames(1);
  root.SetActive(true);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(Lifecycle, HiddenNodesWakeWhenFirstShown) {
  Node& root = engine->CreateRoot("Root");
  Node& hidden = root.AddChild("Hidden");
  // Hidden before the recorder is added: on a shown node AddComponent would call Awake and
  // OnEnable straight away, as the previous test expects.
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
  // Only requests the removal. The node still gets its Update in the coming frame, then OnDisable
  // and OnDestroy, and after that it is gone from the parent's children.
  child.Destroy();
  EXPECT_TRUE(ref);  // still there until the frame ends
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"C.Update", "C.OnDisable", "C.OnDestroy"}));
  EXPECT_EQ(root.childCount(), 0u);
}

TEST_F(Lifecycle, SceneLoadReplacesTheSceneButKeepsPersistentRoots) {
  auto scenes = std::make_shared<LambdaScenes>();
  // The callback runs when the scene is loaded, not here. It builds the root on its own and then
  // moves ownership into the scene.
  scenes->scenes.push_back({"One", [&](Scene& s) {
                              auto n = std::make_unique<Node>("OneRoot");
                              n->AddComponent<Recorder>(j, "One");
                              s.roots.push_back(std::move(n));
                            }});
  scenes->scenes.push_back({"Two", [&](Scene& s) { s.roots.push_back(std::make_unique<Node>("TwoRoot")); }});
  engine->setSceneSource(scenes);
  Node& keeper = engine->CreateRoot("Keeper");
  keeper.AddComponent<Recorder>(j, "Keep");
  // Must come before the first load, or that load would take Keeper away with the scene it
  // replaces.
  engine->DontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  Life listenerOwner;
  engine->AddSceneLoadedListener(listenerOwner, [&](const Scene& s) { loaded.push_back(s.name); });

  // LoadSceneNow switches at once: OneRoot can be found without stepping a frame.
  ASSERT_TRUE(engine->LoadSceneNow(0));
  EXPECT_NE(engine->FindVisible("OneRoot"), nullptr);
  // LoadScene only queues the switch. Index 1 stays pending until the next frame carries it out,
  // which is why a step comes before the checks on scene "Two".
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
  // The source holds two scenes, so only 0 and 1 are valid. Index 7 is refused with false and an
  // error in the log.
  EXPECT_FALSE(engine->LoadScene(7));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Scene with build index 7 is not in the build list"));
}

// A component that loads a scene from its update: the old scene is torn down
// in the middle of the frame's updates, whose later components must not run.
class SceneLoader : public Component {
 public:
  explicit SceneLoader(Journal& j) : j_(j) {}
  void Update(float) override {
    j_.entries.push_back("Loader.Update");
    // Kept as the last statement, because the call tears down the scene that holds this component.
    // The journal entry has to be written before it.
    engine().LoadSceneNow(1);
  }

 private:
  Journal& j_;
};

TEST_F(Lifecycle, ASceneLoadedFromAnUpdateEndsThatFramesUpdates) {
  auto scenes = std::make_shared<LambdaScenes>();
  scenes->scenes.push_back({"One", [&](Scene& s) {
                              auto n = std::make_unique<Node>("OneRoot");
                              n->AddComponent<SceneLoader>(j);
                              // A child of the loader's node comes after it in tree order, so its
                              // update would be due later in the same frame.
                              n->AddChild("Later").AddComponent<Recorder>(j, "Later");
                              s.roots.push_back(std::move(n));
                            }});
  scenes->scenes.push_back({"Two", [&](Scene& s) {
                              auto n = std::make_unique<Node>("TwoRoot");
                              n->AddComponent<Recorder>(j, "Two");
                              s.roots.push_back(std::move(n));
                            }});
  engine->setSceneSource(scenes);
  ASSERT_TRUE(engine->LoadSceneNow(0));
  // Drops what loading scene "One" recorded, leaving only the entries of the frame in which the
  // switch happens.
  j.entries.clear();
  StepFrames(1);
  const auto& e = j.entries;
  EXPECT_EQ(std::count(e.begin(), e.end(), "Later.Update"), 0);
  EXPECT_NE(std::find(e.begin(), e.end(), "Later.OnDestroy"), e.end());
  EXPECT_EQ(engine->activeScene().name, "Two");
  // Two.Awake and Two.OnEnable belong to the load and are dropped here. The exact list below then
  // shows that the new scene's first Start and Update wait for the following frame.
  j.entries.clear();
  StepFrames(1);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"Two.Start", "Two.Update"}));
}

// Routines started while a frame runs (from Start or Update) wait from that
// frame: a one-frame wait ends in the next frame, a timed wait counts from now.
class FrameWaiter : public Component {
 public:
  // The frame count at the end of each wait, in order: first the one-frame wait, then the timed
  // one.
  std::vector<std::uint64_t> resumedAt;
  void Start() override { StartRoutine(Run()); }
  Routine Run() {
    co_await NextFrame{};
    resumedAt.push_back(engine().frameCount());
    co_await WaitSeconds{0.5f};
    resumedAt.push_back(engine().frameCount());
  }
};

// Kept out of the frame's update walk, but still started.
class StartOnly : public Component {
 public:
  StartOnly(Journal& j, std::string tag) : j_(j), tag_(std::move(tag)) {}
  void Start() override { j_.entries.push_back(tag_ + ".Start"); }

 private:
  Journal& j_;
  std::string tag_;
};

// Inherits its update from Recorder: it must be updated like one.
class InheritedUpdate : public Recorder {
 public:
  using Recorder::Recorder;
};

TEST_F(Lifecycle, OnlyTheUpdateOfItsOwnTypeOrABaseKeepsAComponentInTheFrameWalk) {
  Node& root = engine->CreateRoot("Root");
  root.AddComponent<StartOnly>(j, "S");
  root.AddComponent<InheritedUpdate>(j, "I");
  Node& later = root.AddChild("Later");
  later.SetActive(false);
  later.AddComponent<StartOnly>(j, "L");
  StepFrames(2);
  // S has no update but is still started, and both Starts run before the first Update. L is on a
  // hidden node, so it leaves no entry.
  EXPECT_EQ(j.entries, (std::vector<std::string>{"I.Awake", "I.OnEnable", "S.Start", "I.Start", "I.Update",
                                                 "I.Update"}));
  j.entries.clear();
  // Shown later, and alongside a component added after the first frames.
  later.SetActive(true);
  later.AddComponent<InheritedUpdate>(j, "J");
  StepFrames(1);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"J.Awake", "J.OnEnable", "L.Start", "J.Start", "I.Update",
                                                 "J.Update"}));
}

TEST_F(Lifecycle, RoutinesStartedDuringAFrameWaitFromThatFrame) {
  // Moves the frame count to 3 first, so that waits measured from zero would give different
  // numbers from waits measured from the current frame.
  StepFrames(3);
  auto& waiter = engine->CreateRoot("Root").AddComponent<FrameWaiter>();
  StepFrames(1);  // frame 4: Start runs, the routine waits for frame 5
  EXPECT_TRUE(waiter.resumedAt.empty());
  // Runs frames 5 to 44. The first wait ends in frame 5; half a second at 60 frames a second is 30
  // frames, so the second ends in frame 35.
  StepFrames(40);
  EXPECT_EQ(waiter.resumedAt, (std::vector<std::uint64_t>{5, 35}));
}

TEST_F(Lifecycle, FixedClockCountsExactFrames) {
  StepFrames(60);
  EXPECT_EQ(engine->frameCount(), 60u);
  // Sixty steps of 1/60 second make one second, compared with a tolerance because 1/60 has no
  // exact binary value. The frame count is a whole number and must match exactly.
  EXPECT_NEAR(engine->time(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(engine->deltaTime(), static_cast<float>(kFrame));
}

// The frame keeps its list of components to update from one frame to the
// next; every change to what the list is made of must reach it before the
// next frame's updates. Each case changes a tree of two roots between two
// frames and names the updates the second frame must run, in order.
struct TreeChange {
  const char* name;
  // Runs after two full frames and before the journal is cleared, so callbacks it triggers itself
  // are not counted.
  std::function<void(Engine&, Journal&)> change;
  std::vector<std::string> updates;
};

// GoogleTest picks this up to print the parameter by its name instead of as raw bytes.
void PrintTo(const TreeChange& c, std::ostream* os) { *os << c.name; }

// An update that hides another node: the hidden one is left out of the rest
// of the frame already.
class Hider : public Component {
 public:
  explicit Hider(Journal& j) : j_(j) {}
  void Update(float) override {
    j_.entries.push_back("H.Update");
    // The check is needed because a hidden B is no longer found. Hiding B takes its child B1 out
    // of the frame as well.
    if (Node* b = engine().FindVisible("B")) b->SetActive(false);
  }

 private:
  Journal& j_;
};

class UpdateListAfterChange : public EngineFixture, public ::testing::WithParamInterface<TreeChange> {
 protected:
  Journal j;
};

// Dereferences without a check, so the name must belong to a node that is shown at the time of the
// call.
Node& Named(Engine& e, const char* name) { return *e.FindVisible(name); }

TEST_P(UpdateListAfterChange, NextFrameUpdatesWhatTheTreeNowHoldsInTreeOrder) {
  Node& one = engine->CreateRoot("One");
  one.AddComponent<Recorder>(j, "One");
  for (const char* name : {"A", "B", "C"}) one.AddChild(name).AddComponent<Recorder>(j, name);
  Named(*engine, "B").AddChild("B1").AddComponent<Recorder>(j, "B1");
  Node& two = engine->CreateRoot("Two");
  two.AddComponent<Recorder>(j, "Two");
  // Puts Two behind roots that keep the default order. A root created later, like Three in the
  // RootAdded case, therefore still updates before Two.
  two.setSortOrder(1);
  // Gets the Starts over with and lets the update list be built, so that the change meets an
  // existing list.
  StepFrames(2);
  GetParam().change(*engine, j);
  j.entries.clear();
  StepFrames(1);
  std::vector<std::string> updates;
  // Entries other than updates, such as Awake or OnDisable, are ignored. ".Update" has 7
  // characters, so "B1.Update" becomes "B1".
  for (const auto& e : j.entries)
    if (e.ends_with(".Update")) updates.push_back(e.substr(0, e.size() - 7));
  EXPECT_EQ(updates, GetParam().updates);
}

// The "Nothing" case gives the order of the untouched tree; the other expected lists are that
// order after one change.
const TreeChange kTreeChanges[] = {
    {"Nothing", [](Engine&, Journal&) {}, {"One", "A", "B", "B1", "C", "Two"}},
    {"SiblingMovedToFront", [](Engine& e, Journal&) { Named(e, "C").SetSiblingIndex(0); },
     {"One", "C", "A", "B", "B1", "Two"}},
    {"LastSibling", [](Engine& e, Journal&) { Named(e, "A").SetAsLastSibling(); }, {"One", "B", "B1", "C", "A", "Two"}},
    {"ChildrenMovedToEnd",
     [](Engine& e, Journal&) { Named(e, "One").MoveChildrenToEnd({&Named(e, "B"), &Named(e, "A")}); },
     {"One", "C", "B", "B1", "A", "Two"}},
    {"Reparented", [](Engine& e, Journal&) { Named(e, "C").SetParent(&Named(e, "A")); },
     {"One", "A", "C", "B", "B1", "Two"}},
    {"ReparentedUnderAHiddenNode",
     [](Engine& e, Journal&) {
       // A is fetched while it is still shown, since Named cannot find it once it is hidden.
       Node& a = Named(e, "A");
       Named(e, "C").SetParent(&a);
       a.SetActive(false);
     },
     {"One", "B", "B1", "Two"}},
    {"Hidden", [](Engine& e, Journal&) { Named(e, "B").SetActive(false); }, {"One", "A", "C", "Two"}},
    {"ComponentDisabled", [](Engine& e, Journal&) { Named(e, "A").components()[0]->setEnabled(false); },
     {"One", "B", "B1", "C", "Two"}},
    {"ChildAdded", [](Engine& e, Journal& j) { Named(e, "A").AddChild("A1").AddComponent<Recorder>(j, "A1"); },
     {"One", "A", "A1", "B", "B1", "C", "Two"}},
    {"ComponentAdded", [](Engine& e, Journal& j) { Named(e, "C").AddComponent<Recorder>(j, "C2"); },
     {"One", "A", "B", "B1", "C", "C2", "Two"}},
    {"RootSortOrder", [](Engine& e, Journal&) { Named(e, "Two").setSortOrder(-1); },
     {"Two", "One", "A", "B", "B1", "C"}},
    {"RootAdded", [](Engine& e, Journal& j) { e.CreateRoot("Three").AddComponent<Recorder>(j, "Three"); },
     {"One", "A", "B", "B1", "C", "Three", "Two"}},
    {"Destroyed",
     [](Engine& e, Journal&) {
       // Destroy waits for the end of a frame, so the case steps one itself. The updates of that
       // extra frame are cleared before the measured one.
       Named(e, "B").Destroy();
       e.Step(1.0 / 60);  // B goes at the end of this frame
     },
     {"One", "A", "C", "Two"}},
    {"HiddenByAnEarlierUpdate", [](Engine& e, Journal& j) { Named(e, "A").AddComponent<Hider>(j); },
     {"One", "A", "H", "C", "Two"}},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateListAfterChange, ::testing::ValuesIn(kTreeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trovik::test
