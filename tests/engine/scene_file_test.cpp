// Authored scenes: the loader builds node trees, components, fields and button
// bindings from scene files; buttons run their bindings on a real tap; every
// authoring mistake is one error line naming the file and the JSON path.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/button.h"
#include "engine/component_registry.h"
#include "engine/file_scene_source.h"
#include "engine/scene_file.h"
#include "engine/scene_test_types.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

using nlohmann::json;

// One scene given as JSON text, built as if read from "Scenes/Inline.json".
class InlineSceneSource : public SceneSource {
 public:
  // The source keeps its own copy of the text because a scene is built from it each time Build
  // runs. The registry is only referenced, so it has to outlive the source.
  InlineSceneSource(std::string text, ComponentRegistry& registry) : text_(std::move(text)), registry_(registry) {}
  int sceneCount() const override { return 1; }
  std::string sceneName(int) const override { return "Inline"; }
  // The text is parsed again on each call, so every load starts from the same unchanged JSON. The
  // text must be valid JSON: json::parse throws otherwise, and the builder would never get the
  // chance to log an error line. The index is ignored, as there is a single scene.
  bool Build(Engine& engine, int, Scene& scene) override {
    const Record record{"Scenes/Inline.json", {}, json::parse(text_)};
    return BuildSceneFromRecord(engine, record, scene, registry_);
  }

 private:
  std::string text_;
  ComponentRegistry& registry_;
};

// The colour expected on a pressed button. Only red, green and blue are scaled; alpha passes
// through, so pressing never changes transparency.
Color Shaded(Color c) {
  return {c.r * Button::kPressedShade, c.g * Button::kPressedShade, c.b * Button::kPressedShade, c.a};
}

class SceneFile : public EngineFixture {
 protected:
  // The base set-up has to run before the engine is made. The test types go into the fixture's own
  // registry, and googletest makes a new fixture object for each test, so a test may re-register
  // or replace types without affecting another.
  void SetUp() override {
    EngineFixture::SetUp();
    MakeEngine({FixturePath("scenes")});
    RegisterSceneTestTypes(registry);
  }

  // Builds into a scene the caller owns and does not hand it to the engine, so its nodes stay
  // unattached and its components asleep. Use it to look at the direct result of a build; use Load
  // when frames, taps or waking matter. Like InlineSceneSource, it needs text that parses.
  bool BuildInline(std::string_view text, Scene& scene) {
    const Record record{"Scenes/Inline.json", {}, json::parse(text)};
    return BuildSceneFromRecord(*engine, record, scene, registry);
  }
  // Loads scene 0 of a source into the engine, which attaches and wakes it.
  void Load(std::shared_ptr<SceneSource> source) {
    // The source must be set first, since LoadSceneNow takes its index from it. A failed ASSERT
    // leaves only this helper, not the calling test, and it is also why the helper returns void.
    engine->setSceneSource(std::move(source));
    ASSERT_TRUE(engine->LoadSceneNow(0));
  }
  void LoadFull() { Load(std::make_shared<FileSceneSource>(*engine, "Scenes/BuildSettings.json", registry)); }
  void LoadInline(std::string text) { Load(std::make_shared<InlineSceneSource>(std::move(text), registry)); }

  // Looks up a node by a path whose first part is the name of a root. For "Canvas/UI/Go" the slash
  // is at 6, so the root must be called "Canvas" and "UI/Go" is left for FindPath. Without a slash
  // the whole path is the root's name, because substr takes npos as "to the end". Only the first
  // root with a matching name is searched, and no match gives null.
  Node* Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& root : engine->activeScene().roots) {
      if (root->name() != path.substr(0, slash)) continue;
      return slash == std::string_view::npos ? root.get() : root->FindPath(path.substr(slash + 1));
    }
    return nullptr;
  }
  template <class T>
  T& Get(std::string_view path) const {
    // An ASSERT cannot be used in a function that returns a reference, so EXPECT reports a missing
    // node or component along with the path. Callers must name a node that exists and carries a T.
    Node* node = Find(path);
    EXPECT_NE(node, nullptr) << path;
    T* component = node ? node->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  // Press and release both arrive before the one frame is stepped, so a whole click fits in a
  // single frame. Tests that look at the pressed state call Press and Release themselves with a
  // frame between them.
  void Tap(Vec2 p) {
    engine->input().Press(p);
    engine->input().Release(p);
    StepFrames(1);
  }

  // Passed by reference to every source and build in this fixture, in place of
  // ComponentRegistry::Global().
  ComponentRegistry registry;
};

// --- building ---------------------------------------------------------------------

TEST_F(SceneFile, BuildsTheNodeTreeWithPlacementImagesAndTexts) {
  LoadFull();
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  EXPECT_EQ(engine->activeScene().name, "Full Scene");

  Node* canvas = Find("Canvas");
  // Stops here if the root is missing, since the lines below dereference it.
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->size(), (Vec2{720, 1280}));  // a root covers the canvas by default
  EXPECT_EQ(canvas->sortOrder(), 2);
  // The count is asserted, not just expected, because child(1) on the next line needs at least two
  // children.
  ASSERT_EQ(canvas->childCount(), 3u);
  EXPECT_EQ(canvas->child(1)->name(), "Stage");

  Node* stage = Find("Canvas/Stage");
  EXPECT_EQ(stage->localPosition(), (Vec3{360, 0, 0}));
  EXPECT_EQ(stage->size(), (Vec2{1440, 1280}));
  ASSERT_TRUE(stage->image() && stage->image()->sprite);
  EXPECT_EQ(stage->image()->sprite->path, "Ui/button.png");

  Node* door = Find("Canvas/Stage/Door");
  // An inactive node is still built and can still be found by path; being inactive does not remove
  // it from the tree.
  EXPECT_FALSE(door->activeSelf());
  EXPECT_EQ(door->localPosition(), (Vec3{-200, 100, 2}));
  EXPECT_EQ(door->size(), (Vec2{80, 160}));
  // The negative x mirrors the node horizontally, while size stays positive, so mirroring is
  // carried by scale alone.
  EXPECT_EQ(door->localScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(door->rotation(), 15);

  Node* ui = Find("Canvas/UI");
  EXPECT_EQ(ui->anchorMin(), (Vec2{0, 0}));
  EXPECT_EQ(ui->anchorMax(), (Vec2{1, 1}));
  // The anchors span the parent from (0, 0) to (1, 1), so the size is worked out from the parent
  // and comes to the full 720 by 1280 canvas.
  EXPECT_EQ(ui->size(), (Vec2{720, 1280}));

  Node* go = Find("Canvas/UI/Go");
  EXPECT_EQ(go->size(), (Vec2{48, 32}));  // native size of the picture
  EXPECT_EQ(go->canvasPosition(), (Vec2{460, 440}));
  EXPECT_EQ(go->image()->color, (Color{0.5f, 1, 0.25f, 1}));

  Node* title = Find("Canvas/UI/Title");
  EXPECT_EQ(title->size(), (Vec2{720, 120}));
  // 580 is half the parent's height less half the node's own, 1280 / 2 - 120 / 2, which puts the
  // 120 high strip flush against an edge of the parent.
  EXPECT_EQ(title->localPosition(), (Vec3{0, 580, 0}));
  ASSERT_TRUE(title->text());
  EXPECT_EQ(title->text()->text, "Stage 1");
  ASSERT_TRUE(title->text()->font);
  EXPECT_EQ(title->text()->font->path, "Fonts/main.ttf");
  EXPECT_EQ(title->text()->fontSize, 48);
  EXPECT_EQ(title->text()->alignment, TextAlignment::UpperLeft);
  EXPECT_EQ(title->text()->lineSpacing, 1.5f);
  EXPECT_EQ(title->text()->color, (Color{0, 0, 0, 1}));

  Node* overlay = Find("Overlay");
  EXPECT_TRUE(overlay->isMask());
  EXPECT_FALSE(overlay->showMaskGraphic());
  // The last root in draw order is drawn over the others, so this checks that the overlay covers
  // the canvas, whose sort order is 2.
  EXPECT_EQ(engine->RootsInDrawOrder().back(), overlay);
}

TEST_F(SceneFile, NodesAcceptPointerWhenAComponentHandlesItUnlessAuthoredOtherwise) {
  LoadFull();
  EXPECT_TRUE(Find("Canvas/UI/Go")->acceptsPointer());        // has a Button
  EXPECT_FALSE(Find("Canvas/Stage")->acceptsPointer());       // image only
  EXPECT_FALSE(Find("Overlay")->acceptsPointer());            // a full-canvas root takes no taps
  EXPECT_TRUE(Find("Canvas/UI/Blocker")->acceptsPointer());   // authored true
  EXPECT_FALSE(Find("Canvas/UI/Idle")->acceptsPointer());     // authored false over its Button
  // Whether the Button is enabled and whether its node accepts the pointer are separate settings,
  // so both are checked on this node.
  EXPECT_FALSE(Find("Canvas/UI/Idle")->GetComponent<Button>()->enabled());
}

TEST_F(SceneFile, SetsFieldsOfEveryTypeAndResolvesForwardReferences) {
  // This scene is built directly and never given to the engine. It owns the nodes, so the
  // references taken below hold only as long as it lives.
  Scene scene;
  ASSERT_TRUE(BuildSceneFromFile(*engine, "Scenes/Full.json", scene, registry));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  Node& canvas = *scene.roots.at(0);
  const Probe& p = *canvas.FindPath("Game")->GetComponent<Probe>();
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.ratio, 0.5f);
  EXPECT_EQ(p.precise, 2.25);
  EXPECT_EQ(p.label, "hello");
  EXPECT_EQ(p.offset, (Vec2{1, 2}));
  EXPECT_EQ(p.where, (Vec3{3, 4, 5}));
  EXPECT_EQ(p.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // All four resources are checked at once before any of them is dereferenced below.
  ASSERT_TRUE(p.sprite && p.clip && p.font && p.record);
  EXPECT_EQ(p.sprite->width, 48);
  EXPECT_EQ(p.clip->path, "Audio/tap.wav");
  EXPECT_EQ(p.font->path, "Fonts/main.ttf");
  EXPECT_EQ(p.record->json, json({{"stage", 1}}));
  EXPECT_EQ(p.sprite, engine->resources().LoadSprite("Ui/button.png"));  // shared, not a copy
  // References to nodes authored after the probe.
  EXPECT_EQ(p.target.get(), canvas.FindPath("Stage/Door"));
  // A reference may be empty without being a mistake: the error list was already found empty
  // above.
  EXPECT_EQ(p.emptyTarget.get(), nullptr);
  Receiver* receiver = canvas.FindPath("UI")->GetComponent<Receiver>();
  EXPECT_EQ(p.receiver.get(), receiver);
  EXPECT_EQ(p.anyComponent.get(), receiver);
  EXPECT_EQ(p.mood, Mood::Angry);
  EXPECT_EQ(p.counts, (std::vector<int>{1, 2, 3}));
  // A null entry keeps its place in the list instead of being dropped, so the size is 3 and the
  // entry after the null is still at index 2. The list of sprites behaves the same way.
  ASSERT_EQ(p.nodes.size(), 3u);
  EXPECT_EQ(p.nodes[0].get(), canvas.FindPath("Stage"));
  EXPECT_EQ(p.nodes[1].get(), nullptr);
  EXPECT_EQ(p.nodes[2].get(), canvas.FindPath("UI"));
  ASSERT_EQ(p.sprites.size(), 2u);
  EXPECT_EQ(p.sprites[0], p.sprite);
  EXPECT_EQ(p.sprites[1], nullptr);

  // Describing a component turns its values back into JSON. References become paths that begin
  // with the root's name, "Canvas/Stage/Door", unlike the FindPath calls above, which start below
  // the root. A sprite becomes its content path, and an enum its number, 2 for Mood::Angry.
  const json described = registry.DescribeFields(p);
  EXPECT_EQ(described["target"], "Canvas/Stage/Door");
  EXPECT_EQ(described["nodes"], json::parse(R"(["Canvas/Stage", null, "Canvas/UI"])"));
  EXPECT_EQ(described["sprite"], "Ui/button.png");
  EXPECT_EQ(described["mood"], 2);
}

// Three colour entries, or six hex digits, leave alpha at 1, and two vector entries leave z at 0.
// In "#ff000080" the last pair is hex 80, which is 128, so alpha is 128 / 255, about 0.502.
TEST_F(SceneFile, ShortValueFormsFillTheRemainingComponents) {
  const struct {
    const char* tint;
    Color expected;
  } colours[] = {
      {R"([0.5, 0.25, 1])", {0.5f, 0.25f, 1, 1}},
      {R"("#ff000080")", {1, 0, 0, 128 / 255.0f}},
      {R"("#00FF00")", {0, 1, 0, 1}},
  };
  for (const auto& c : colours) {
    SCOPED_TRACE(c.tint);
    Scene scene;
    // The doubled braces are how fmt writes a literal brace; the single {} takes the tint. The
    // tint is pasted in as raw JSON, which is why the hex forms in the table carry their own
    // quotes.
    ASSERT_TRUE(BuildInline(fmt::format(R"({{ "roots": [ {{ "components": [ {{ "type": "Probe",
        "fields": {{ "tint": {}, "where": [1, 2] }} }} ] }} ] }})", c.tint), scene));
    const Probe& probe = *scene.roots.at(0)->GetComponent<Probe>();
    EXPECT_EQ(probe.tint, c.expected);
    EXPECT_EQ(probe.where, (Vec3{1, 2, 0}));
  }
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(SceneFile, BuildLeavesComponentsAsleepAndTheEngineWakesThemWithEveryFieldSet) {
  Scene scene;
  ASSERT_TRUE(BuildSceneFromFile(*engine, "Scenes/Full.json", scene, registry));
  // A node has no engine until its scene is loaded, and waking is part of loading, so both
  // components below must still be asleep.
  EXPECT_EQ(scene.roots.at(0)->engine(), nullptr);
  EXPECT_FALSE(scene.roots[0]->FindPath("Game")->GetComponent<Probe>()->awoken);
  EXPECT_FALSE(scene.roots[0]->FindPath("UI")->GetComponent<Receiver>()->awoken);

  // This builds the same file a second time, through the engine. The local scene above is a
  // separate set of nodes and is not woken by it.
  LoadFull();
  const Probe& probe = Get<Probe>("Canvas/Game");
  EXPECT_TRUE(probe.awoken);
  // The probe records what it sees at the moment it wakes, so these values show that the fields
  // were already set then, which reading them after the load could not prove.
  EXPECT_EQ(probe.labelAtAwake, "hello");
  // The receiver comes later in the tree; its field was set before the probe woke.
  EXPECT_EQ(probe.receiverLabelAtAwake, "ui");
  EXPECT_TRUE(Get<Receiver>("Canvas/UI").awoken);
}

// --- buttons ----------------------------------------------------------------------

TEST_F(SceneFile, TapOnAnAuthoredButtonRunsItsBindingsInOrderThenListeners) {
  LoadFull();
  Receiver& receiver = Get<Receiver>("Canvas/UI");
  // The listener writes to the same list as the receiver's own handlers, so one comparison shows
  // both that everything ran and in which order. The listener is added after the load, when the
  // bindings are already in place.
  Get<Button>("Canvas/UI/Go").AddListener([&] { receiver.calls.push_back("listener"); });
  Tap({460, 440});
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Move L", "Close", "listener"}));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(SceneFile, PressedButtonIsShadedAndGetsItsOwnColourBackOnRelease) {
  LoadFull();
  Node* go = Find("Canvas/UI/Go");
  // Copied by value, since the image's own colour changes while the button is held.
  const Color authored = go->image()->color;
  const Vec2 centre = go->canvasPosition();

  engine->input().Press(centre);
  StepFrames(1);
  EXPECT_EQ(go->image()->color, Shaded(authored));
  EXPECT_TRUE(Get<Receiver>("Canvas/UI").calls.empty());  // a press alone is no click
  engine->input().Release(centre);
  StepFrames(1);
  EXPECT_EQ(go->image()->color, authored);

  // A colour set by code during the press is newer than the press: it stays.
  engine->input().Press(centre);
  // By the end of this frame the shade has been applied, so the assignment below replaces the
  // shaded colour and not the authored one. On release the button must then leave the red alone
  // instead of putting the authored colour back.
  StepFrames(1);
  go->image()->color = Color{1, 0, 0, 1};
  engine->input().Release(centre);
  StepFrames(1);
  EXPECT_EQ(go->image()->color, (Color{1, 0, 0, 1}));
}

TEST_F(SceneFile, ButtonThatIsNotInteractableNeitherShadesNorClicks) {
  LoadFull();
  Node* go = Find("Canvas/UI/Go");
  const Color authored = go->image()->color;
  // Set before the press, so the whole press and release falls in the time when the button takes
  // no part. The colour is checked while the pointer is still down, because after the release it
  // would match even if the button had been shaded.
  Get<Button>("Canvas/UI/Go").interactable = false;
  engine->input().Press(go->canvasPosition());
  StepFrames(1);
  EXPECT_EQ(go->image()->color, authored);
  engine->input().Release(go->canvasPosition());
  StepFrames(1);
  EXPECT_TRUE(Get<Receiver>("Canvas/UI").calls.empty());
}

TEST_F(SceneFile, BindingsPassTheirArgumentOfEachKind) {
  // One binding for each kind of argument: int, float, bool and node. The float is written as 2, a
  // JSON integer, to show that a whole number is accepted where a float is wanted, and the node
  // argument is a path that starts at the root.
  LoadInline(R"({ "roots": [ { "name": "Root",
    "components": [ { "type": "Receiver" } ],
    "children": [
      { "name": "Panel" },
      { "name": "Go", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "Root", "component": "Receiver", "handler": "SetCount", "arg": 3 },
        { "target": "Root", "component": "Receiver", "handler": "SetRatio", "arg": 2 },
        { "target": "Root", "component": "Receiver", "handler": "SetFlag", "arg": true },
        { "target": "Root", "component": "Receiver", "handler": "Toggle", "arg": "Root/Panel" } ] } } ] } ] } ] })");
  // The centre of the 720 by 1280 canvas. The button has no authored placement and is hit there.
  // Panel comes before it and has no component that handles the pointer, so it does not take the
  // tap.
  Tap({360, 640});
  EXPECT_EQ(Get<Receiver>("Root").calls,
            (std::vector<std::string>{"SetCount 3", "SetRatio 2", "SetFlag true", "Toggle Panel"}));
  // The recorded call alone would not prove that the path was resolved to the right node; the
  // changed state of Panel does.
  EXPECT_FALSE(Find("Root/Panel")->activeSelf());
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(SceneFile, BindingWhoseTargetDiedIsReportedAndTheRestStillRun) {
  LoadInline(R"({ "roots": [ { "name": "Root", "children": [
      { "name": "Target", "components": [ { "type": "Receiver" } ] },
      { "name": "Other", "components": [ { "type": "Receiver" } ] },
      { "name": "Go", "components": [ { "type": "Button", "fields": { "onClick": [
        { "target": "Root/Target", "component": "Receiver", "handler": "Close" },
        { "target": "Root/Other", "component": "Receiver", "handler": "Close" } ] } } ] } ] } ] })");
  // The node is destroyed after the button was built with a valid binding, so this fails at click
  // time and not at load time. The frame step lets the destruction take effect before the tap.
  engine->Destroy(*Find("Root/Target"));
  StepFrames(1);
  Tap({360, 640});
  EXPECT_EQ(Get<Receiver>("Root/Other").calls, std::vector<std::string>{"Close"});
  // The line gives the button's path, the index of the binding in its list, and the component and
  // handler names, all of which are still known once the target itself is gone.
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Button \"Root/Go\" onClick[0] Receiver.Close: the target is gone"});
}

TEST_F(SceneFile, CodeMadeButtonRunsItsListenersOnATap) {
  Node& node = engine->CreateRoot("Code").AddChild("Button");
  node.setSize({200, 100});
  node.EnsureImage();
  // Set by hand here, because no loader is involved to work it out from the Button component as it
  // does for authored nodes.
  node.setAcceptsPointer(true);
  int clicks = 0;
  node.AddComponent<Button>().AddListener([&] { ++clicks; });
  Tap({360, 640});
  EXPECT_EQ(clicks, 1);
  // Press and release fall in the same frame, and the colour must still end up as it was, with no
  // shade left behind.
  EXPECT_EQ(node.image()->color, Color::White());
}

// --- authoring errors -------------------------------------------------------------

struct ErrorCase {
  // Shown by SCOPED_TRACE when a case fails, to tell which row of the table it was.
  const char* what;
  const char* scene;
  const char* line;  // without the "Scene "Scenes/Inline.json": " prefix
};

// A node with a Receiver and a Button whose one binding is `binding`.
std::string WithBinding(const char* binding) {
  // Doubled braces give literal ones and the lone {} takes the binding. The binding is passed as
  // an argument, so its own braces are not read by fmt. The Button is the first component of the
  // first child, hence roots[0].children[0].components[0] in the expected lines, while Root itself
  // holds the Receiver.
  return fmt::format(R"({{ "roots": [ {{ "name": "Root", "components": [ {{ "type": "Receiver" }} ],
    "children": [ {{ "name": "Go", "components": [ {{ "type": "Button", "fields": {{ "onClick": [ {} ] }} }} ] }} ] }} ] }})",
                     binding);
}

TEST_F(SceneFile, EachAuthoringErrorIsOneLineNamingItsJsonPath) {
  // These strings need names of their own: the table below stores c_str() pointers, which would
  // dangle if the strings were temporaries.
  const std::string unknownHandler = WithBinding(R"({ "target": "Root", "component": "Receiver", "handler": "Nope" })");
  const std::string missingArg = WithBinding(R"({ "target": "Root", "component": "Receiver", "handler": "Move" })");
  const std::string wrongArg =
      WithBinding(R"({ "target": "Root", "component": "Receiver", "handler": "SetCount", "arg": "3" })");
  const std::string extraArg =
      WithBinding(R"({ "target": "Root", "component": "Receiver", "handler": "Close", "arg": 1 })");
  // "Root/Go" exists but holds only the Button, so the target resolves and the error falls on the
  // component key.
  const std::string noComponent =
      WithBinding(R"({ "target": "Root/Go", "component": "Receiver", "handler": "Close" })");
  const std::string noTarget = WithBinding(R"({ "target": "Root/Gone", "component": "Receiver", "handler": "Close" })");
  // Toggle takes a node and the argument is a path string, so the kind is right; what fails is
  // that this scene has no "Root/Panel".
  const std::string badArgNode =
      WithBinding(R"({ "target": "Root", "component": "Receiver", "handler": "Toggle", "arg": "Root/Panel" })");

  // Each scene holds exactly one mistake, so that exactly one line is expected. The misspelt keys
  // "cuont" and "posiiton" are the mistakes under test and must stay as they are. Indices in the
  // paths count from 0.
  const ErrorCase cases[] = {
      {"unknown component type", R"({ "roots": [ { "name": "Root", "components": [ { "type": "Nope" } ] } ] })",
       R"(roots[0].components[0].type: unknown component type "Nope")"},
      {"unknown field", R"({ "roots": [ { "components": [ { "type": "Probe", "fields": { "cuont": 3 } } ] } ] })",
       R"(roots[0].components[0].fields.cuont: Probe has no field "cuont")"},
      {"wrong type", R"({ "roots": [ { "components": [ { "type": "Probe", "fields": { "count": "three" } } ] } ] })",
       R"(roots[0].components[0].fields.count: expected int, got "three")"},
      {"wrong list element",
       R"({ "roots": [ { "components": [ { "type": "Probe", "fields": { "counts": [1, 2.5, 3] } } ] } ] })",
       R"(roots[0].components[0].fields.counts[1]: expected int, got 2.5)"},
      {"missing node", R"({ "roots": [ { "name": "Root", "children": [ { "name": "A", "components": [
         { "type": "Probe", "fields": { "target": "Root/Missing" } } ] } ] } ] })",
       R"(roots[0].children[0].components[0].fields.target: no node "Root/Missing")"},
      {"node without the referenced component",
       R"({ "roots": [ { "name": "Root", "components": [ { "type": "Probe", "fields": { "receiver": "Root" } } ] } ] })",
       R"(roots[0].components[0].fields.receiver: node "Root" has no Receiver)"},
      {"missing sprite", R"({ "roots": [ { "name": "Root", "image": { "sprite": "Ui/missing.png" } } ] })",
       R"(roots[0].image.sprite: no sprite "Ui/missing.png")"},
      {"unknown node key", R"({ "roots": [ { "name": "Root", "posiiton": [0, 0] } ] })",
       R"(roots[0].posiiton: unknown key)"},
      {"unknown alignment", R"({ "roots": [ { "text": { "alignment": "Centre" } } ] })",
       R"(roots[0].text.alignment: unknown alignment "Centre")"},
      {"unknown handler", unknownHandler.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].handler: Receiver has no handler "Nope")"},
      {"missing argument", missingArg.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].arg: Receiver.Move takes a string argument, got none)"},
      {"mistyped argument", wrongArg.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].arg: Receiver.SetCount takes an int argument, got "3")"},
      {"argument to a handler without one", extraArg.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].arg: Receiver.Close takes no argument, got 1)"},
      {"binding target without the component", noComponent.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].component: node "Root/Go" has no Receiver)"},
      {"binding target missing", noTarget.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].target: no node "Root/Gone")"},
      {"node argument missing", badArgNode.c_str(),
       R"(roots[0].children[0].components[0].fields.onClick[0].arg: no node "Root/Panel")"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the lines of the previous case, as the comparison below is against the whole error
    // log.
    Log::Get().Clear();
    Scene scene;
    // The build still succeeds: a mistake inside a node is logged and skipped, and the root is
    // kept.
    EXPECT_TRUE(BuildInline(c.scene, scene));
    EXPECT_EQ(scene.roots.size(), 1u);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{fmt::format("Scene \"Scenes/Inline.json\": {}", c.line)});
  }
}

// Several mistakes in one file: every one is reported, in the order the
// builder reads them (a node's name, its unknown keys, then its keys in a fixed
// order, its children depth first; component fields once every node exists),
// each with its full path.
struct ErrorsCase {
  const char* what;
  const char* scene;
  // The order matters, because the whole list is compared and not just its contents.
  std::vector<std::string> lines;  // without the "Scene "Scenes/Inline.json": " prefix
};

// nlohmann::json keeps object keys sorted, so keys that are read by walking an object come out
// alphabetically, not as written: "zeta" is authored before "alpha" but reported after it, and
// "zzz" comes last among a Probe's fields. Known node keys follow the builder's own sequence
// instead, such as "size" before "position".
TEST_F(SceneFile, SeveralErrorsOfOneFileComeInReadingOrderEachWithItsPath) {
  // Two rows show less obvious rules. With anchors present, "position": 1 and "size": [1] get no
  // type errors of their own, since the node is placed by its anchors and those keys are not read.
  // In the depth case, the "flag" error of roots[1] follows the node errors of all its children,
  // because fields wait until every node exists; only then can "A/C/Missing" be called missing.
  const ErrorsCase cases[] = {
      {"every node key of the wrong type",
       R"({ "roots": [ { "zeta": 1, "name": 5, "active": "yes", "sortOrder": 1.5, "alpha": 2, "scale": "big",
          "rotation": true, "mask": 1, "showMaskGraphic": 0, "acceptsPointer": "no", "image": 4, "text": [],
          "components": {}, "children": 3, "position": "p", "size": [1] } ] })",
       {R"(roots[0].name: expected string, got 5)",
        R"(roots[0].alpha: unknown key)",
        R"(roots[0].zeta: unknown key)",
        R"(roots[0].active: expected bool, got "yes")",
        R"(roots[0].sortOrder: expected int, got 1.5)",
        R"(roots[0].size: expected Vec2 ([x, y]), got an array)",
        R"(roots[0].position: expected Vec3 ([x, y] or [x, y, z]), got "p")",
        R"(roots[0].scale: expected Vec3 ([x, y] or [x, y, z]), got "big")",
        R"(roots[0].rotation: expected float, got true)",
        R"(roots[0].image: expected an image object, got 4)",
        R"(roots[0].text: expected a text object, got an array)",
        R"(roots[0].mask: expected bool, got 1)",
        R"(roots[0].showMaskGraphic: expected bool, got 0)",
        R"(roots[0].components: expected an array of components, got an object)",
        R"(roots[0].acceptsPointer: expected bool, got "no")",
        R"(roots[0].children: expected an array of nodes, got 3)"}},
      {"anchored and centred placement together",
       R"({ "roots": [ { "position": 1, "size": [1], "anchorMin": "x", "offsetMax": [1, 2, 3], "anchorMax": [0, 0],
          "offsetMin": null } ] })",
       {R"(roots[0]: "position"/"size" and "anchorMin"/"anchorMax"/"offsetMin"/"offsetMax" are alternatives; placing the node by its anchors)",
        R"(roots[0].anchorMin: expected Vec2 ([x, y]), got "x")",
        R"(roots[0].offsetMin: expected Vec2 ([x, y]), got null)",
        R"(roots[0].offsetMax: expected Vec2 ([x, y]), got an array)"}},
      {"image and text objects",
       R"({ "roots": [ { "name": "R",
          "image": { "zz": 1, "sprite": 3, "color": "red", "enabled": 1, "nativeSize": "y", "aa": 0 },
          "text": { "text": 1, "font": "Fonts/none.ttf", "size": "big", "color": [1], "alignment": "Centre",
                    "lineSpacing": "x", "enabled": 2, "bold": true } },
          { "name": "S", "image": [], "text": "t" } ] })",
       {R"(roots[0].image.aa: unknown key)",
        R"(roots[0].image.zz: unknown key)",
        R"(roots[0].image.sprite: expected sprite (a content path), got 3)",
        R"(roots[0].image.color: expected Color ("#rrggbb" or "#rrggbbaa"), got "red")",
        R"(roots[0].image.enabled: expected bool, got 1)",
        R"(roots[0].image.nativeSize: expected bool, got "y")",
        R"(roots[0].text.bold: unknown key)",
        R"(roots[0].text.text: expected string, got 1)",
        R"(roots[0].text.font: no font "Fonts/none.ttf")",
        R"(roots[0].text.size: expected float, got "big")",
        R"(roots[0].text.color: expected Color ([r, g, b] or [r, g, b, a]), got an array)",
        R"(roots[0].text.lineSpacing: expected float, got "x")",
        R"(roots[0].text.enabled: expected bool, got 2)",
        R"(roots[0].text.alignment: unknown alignment "Centre")",
        R"(roots[1].image: expected an image object, got an array)",
        R"(roots[1].text: expected a text object, got "t")"}},
      {"native size on a stretched node",
       R"({ "roots": [ { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "image": { "sprite": "Ui/button.png", "nativeSize": true } } ] })",
       {R"(roots[0].image.nativeSize: needs a node anchored at a point (anchorMin equal to anchorMax))"}},
      {"components and their fields",
       R"({ "roots": [ { "name": "Root", "components": [ 3, { "enabled": true }, { "type": 4 },
          { "type": "Nope", "extra": 1 }, { "type": "Probe", "enabled": "no", "fields": [], "zz": 0 },
          { "type": "Probe", "fields": { "zzz": 1, "count": "x", "counts": [1, "a", 2.5], "nodes": ["Root/None", 3],
            "receiver": { "node": "Root", "component": "Nope" }, "tint": "#12", "sprite": "Ui/none.png" } } ] } ] })",
       {R"(roots[0].components[0]: expected a component (an object), got 3)",
        R"(roots[0].components[1]: missing "type")",
        R"(roots[0].components[2].type: expected string, got 4)",
        R"(roots[0].components[3].extra: unknown key)",
        R"(roots[0].components[3].type: unknown component type "Nope")",
        R"(roots[0].components[4].zz: unknown key)",
        R"(roots[0].components[4].enabled: expected bool, got "no")",
        R"(roots[0].components[4].fields: expected an object of field values, got an array)",
        R"(roots[0].components[5].fields.count: expected int, got "x")",
        R"(roots[0].components[5].fields.counts[1]: expected int, got "a")",
        R"(roots[0].components[5].fields.counts[2]: expected int, got 2.5)",
        R"(roots[0].components[5].fields.nodes[0]: no node "Root/None")",
        R"(roots[0].components[5].fields.nodes[1]: expected node reference (a node path), got 3)",
        R"(roots[0].components[5].fields.receiver.component: unknown component type "Nope")",
        R"(roots[0].components[5].fields.sprite: no sprite "Ui/none.png")",
        R"(roots[0].components[5].fields.tint: expected Color ("#rrggbb" or "#rrggbbaa"), got "#12")",
        R"(roots[0].components[5].fields.zzz: Probe has no field "zzz")"}},
      {"children at every depth, fields after every node",
       R"({ "roots": [ 3, { "name": "A", "components": [ { "type": "Probe", "fields": { "flag": 1 } } ],
          "children": [ "x", { "name": "B", "children": {} },
            { "name": "C", "children": [ { "bad": 1, "components": [ { "type": "Probe", "fields": { "count": 1.5 } } ] },
                                         { "name": 2, "children": [ null ] } ] } ] },
          { "name": "Z", "components": [ { "type": "Probe", "fields": { "target": "A/C/Missing" } } ] } ] })",
       {R"(roots[0]: expected a node (an object), got 3)",
        R"(roots[1].children[0]: expected a node (an object), got "x")",
        R"(roots[1].children[1].children: expected an array of nodes, got an object)",
        R"(roots[1].children[2].children[0].bad: unknown key)",
        R"(roots[1].children[2].children[1].name: expected string, got 2)",
        R"(roots[1].children[2].children[1].children[0]: expected a node (an object), got null)",
        R"(roots[1].components[0].fields.flag: expected bool, got 1)",
        R"(roots[1].children[2].children[0].components[0].fields.count: expected int, got 1.5)",
        R"(roots[2].components[0].fields.target: no node "A/C/Missing")"}},
      {"bindings of an action list",
       R"({ "roots": [ { "name": "Root", "components": [ { "type": "Receiver" }, { "type": "Button", "fields": {
          "onClick": [ 3, { "target": "Root", "component": "Receiver", "handler": "Close", "zz": 1, "aa": 2 },
                       { "target": 1, "component": "Receiver", "handler": "Close" }, { "component": "Receiver" },
                       { "target": "Root", "component": "Receiver", "handler": "Move", "arg": 1 } ] } } ] } ] })",
       {R"(roots[0].components[1].fields.onClick[0]: expected binding ({"target", "component", "handler", "arg"}), got 3)",
        R"(roots[0].components[1].fields.onClick[1].aa: unknown key)",
        R"(roots[0].components[1].fields.onClick[1].zz: unknown key)",
        R"(roots[0].components[1].fields.onClick[2].target: expected string, got 1)",
        R"(roots[0].components[1].fields.onClick[3]: missing "target")",
        R"(roots[0].components[1].fields.onClick[4].arg: Receiver.Move takes a string argument, got 1)"}},
      {"top-level keys", R"({ "zz": 1, "name": 3, "aa": 2, "roots": [ { "name": "R", "qq": 1 } ] })",
       {R"(aa: unknown key)",
        R"(zz: unknown key)",
        R"(name: expected string, got 3)",
        R"(roots[0].qq: unknown key)"}},
  };
  for (const ErrorsCase& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Get().Clear();
    Scene scene;
    EXPECT_TRUE(BuildInline(c.scene, scene));
    std::vector<std::string> expected;
    // The common prefix is added here, so the table holds just the path and message.
    for (const std::string& line : c.lines) expected.push_back(fmt::format("Scene \"Scenes/Inline.json\": {}", line));
    EXPECT_EQ(ErrorLines(), expected);
  }
}

// One scene with three independent mistakes, each beside something valid that has to survive it.
TEST_F(SceneFile, BuildingGoesOnPastErrorsAndKeepsWhatIsValid) {
  Scene scene;
  ASSERT_TRUE(BuildInline(R"({ "roots": [ { "name": "Root",
      "image": { "sprite": "Ui/missing.png", "color": [1, 0, 0, 1] },
      "components": [ { "type": "Nope" }, { "type": "Probe", "fields": { "count": "x", "label": "kept" } } ],
      "children": [ { "name": "Child" } ] } ] })",
                          scene));
  // The missing sprite, the unknown component type and the text given for "count".
  EXPECT_EQ(ErrorLines().size(), 3u);
  Node& root = *scene.roots.at(0);
  ASSERT_TRUE(root.image());  // the picture is missing, the node keeps its coloured image
  EXPECT_EQ(root.image()->sprite, nullptr);
  EXPECT_EQ(root.image()->color, (Color{1, 0, 0, 1}));
  // The unknown type leaves no empty slot: the Probe is second in the file but the node's only
  // component.
  ASSERT_EQ(root.components().size(), 1u);
  const Probe* probe = root.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "kept");
  // The rejected value leaves the field at 0, and it does not stop "label", a later field of the
  // same component, from being set.
  EXPECT_EQ(probe->count, 0);
  EXPECT_NE(root.FindChild("Child"), nullptr);
}

TEST_F(SceneFile, UnusableTopLevelFailsTheBuild) {
  // All four are valid JSON, so parsing succeeds and it is the builder that refuses them: an
  // array, a string, an object without "roots", and "roots" that is not an array. With no list of
  // roots there is nothing to keep, unlike a mistake inside a node, which lets the build go on.
  const char* const scenes[] = {R"([])", R"("scene")", R"({ "name": "X" })", R"({ "roots": { "name": "A" } })"};
  for (const char* text : scenes) {
    SCOPED_TRACE(text);
    Log::Get().Clear();
    Scene scene;
    EXPECT_FALSE(BuildInline(text, scene));
    EXPECT_TRUE(scene.roots.empty());
    const auto lines = ErrorLines();
    // Asserted because lines[0] is read next. Only the prefix is compared, since the rest of the
    // message depends on the case.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Scene \"Scenes/Inline.json\": ")) << lines[0];
  }
  Log::Get().Clear();
  Scene scene;
  // A file that does not parse has to go through BuildSceneFromFile, because BuildInline parses
  // the text itself and would throw.
  EXPECT_FALSE(BuildSceneFromFile(*engine, "Scenes/Malformed.json", scene, registry));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Scene \"Scenes/Malformed.json\": the file cannot be read"));
}

// --- build list -------------------------------------------------------------------

TEST_F(SceneFile, BuildListNamesScenesByFileAndKeepsBadEntriesInPlace) {
  auto source = std::make_shared<FileSceneSource>(*engine, "Scenes/BadBuildSettings.json", registry);
  // Bad entries do not make the list as a whole unusable; each is dealt with on its own.
  EXPECT_TRUE(source->ok());
  ASSERT_EQ(source->sceneCount(), 4);
  EXPECT_EQ(source->sceneName(0), "Full Scene");  // the file's "name"
  EXPECT_EQ(source->sceneName(1), "");             // not a path
  EXPECT_EQ(source->sceneName(2), "Malformed");    // unreadable: the file's stem
  EXPECT_EQ(source->sceneName(3), "Unnamed");      // no "name": the file's stem
  // Entries 1 and 2 are bad but still take up an index, so the last scene is found at 3. Dropping
  // them would shift the build index of every scene after them.
  EXPECT_EQ(source->FindScene("Unnamed"), 3);
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error,
                                  "Build list \"Scenes/BadBuildSettings.json\": scenes[1]: expected a scene path, got 3"));
  engine->setSceneSource(source);

  ASSERT_TRUE(engine->LoadSceneNow(3));
  EXPECT_EQ(engine->activeScene().name, "Unnamed");
  ASSERT_EQ(engine->activeScene().roots.size(), 1u);
  EXPECT_EQ(engine->activeScene().roots[0]->name(), "Only");

  // Cleared so that the message checked below can only come from the load that follows.
  Log::Get().Clear();
  // Loading an entry without a file counts as a load: it returns true, replaces the previous scene
  // with an empty one and logs the reason.
  ASSERT_TRUE(engine->LoadSceneNow(1));
  EXPECT_TRUE(engine->activeScene().roots.empty());
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Scene with build index 1 has no scene file"));
}

// --- registry ---------------------------------------------------------------------

TEST_F(SceneFile, RegistryInvokesHandlersByNameIncludingThoseOfARegisteredBase) {
  // The receiver is a plain local with no node or engine, as invoking by name needs only the
  // component and the registry.
  SpecialReceiver special;
  std::string why;
  EXPECT_TRUE(registry.Invoke(special, "Move", std::string("R"), &why));
  EXPECT_TRUE(registry.Invoke(special, "SetRatio", 4, &why));  // an int passes as a float
  EXPECT_EQ(special.calls, (std::vector<std::string>{"Move R", "SetRatio 4"}));
  // The type is found from the object itself, so the derived name comes back although the handlers
  // called above belong to the base.
  EXPECT_EQ(registry.TypeOf(special)->name, "SpecialReceiver");

  EXPECT_FALSE(registry.Invoke(special, "Move", 3, &why));
  // The reason leaves out the component and handler names, so that the caller can put them in
  // front, as in the scene error "Receiver.Move takes a string argument, got 1".
  EXPECT_EQ(why, "takes a string argument, got 3");
  EXPECT_FALSE(registry.Invoke(special, "Fly", {}, &why));
  EXPECT_EQ(why, "no such handler");
  Probe probe;
  EXPECT_FALSE(registry.Invoke(probe, "Close", {}, &why));
  // Still the two calls from the start: a refused invocation must not run the handler.
  EXPECT_EQ(special.calls.size(), 2u);
}

TEST_F(SceneFile, RegisteringATypeNameAgainReplacesIt) {
  // After this the name "Probe" creates a Receiver. The change works both ways, by name and by C++
  // type: Receiver gives up its old name and the Probe class is left without one.
  registry.Register<Receiver>("Probe").Field("label", &Receiver::label);
  EXPECT_NE(dynamic_cast<Receiver*>(registry.Create("Probe").get()), nullptr);
  EXPECT_FALSE(registry.HasType("Receiver"));  // the C++ type moved to its new name
  EXPECT_EQ(registry.NameOf(typeid(Probe)), "");
  // The new registration starts with an empty field list, so nothing of the replaced type's fields
  // carries over.
  EXPECT_EQ(registry.FindType("Probe")->FindField("count"), nullptr);
  EXPECT_EQ(registry.Create("Nope"), nullptr);
  // The global registry is a separate object and has Button in it whatever this test does to the
  // fixture's own.
  EXPECT_TRUE(ComponentRegistry::Global().HasType("Button"));
}

}  // namespace
}  // namespace trovik::test
