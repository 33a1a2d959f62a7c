// Building a scene record again runs the plan its first build left: the tree
// it makes must be the tree a build reading the record makes, member by
// member, and every build of a record with an error must still write it.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/button.h"
#include "engine/component_registry.h"
#include "engine/file_scene_source.h"
#include "engine/scene_file.h"
#include "engine/scene_test_types.h"
#include "engine/scene_tree_dump.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// --- the shipped scenes ------------------------------------------------------------

const std::vector<std::string> kShippedScenes = {"SdkLoad", "Title",   "Select",  "Load",
                                                "Opening", "Game",    "LastStageOpening", "LastStageOpening2",
                                                "Ending",  "Ending2", "FinalEnding"};

// Each parameter is a scene file's stem. The engine reads the real content directory, and the
// game's component types are registered because the shipped records name them.
class ShippedScenePlan : public EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MakeEngine({TROVIK_CONTENT_DIR});
    app::RegisterGameComponents();
  }
};

// Keeps the hand-written table in step with the content directory. The sets are compared whole, so
// a new scene file missing from the table fails, and so does a table entry whose file is gone.
// BuildSettings.json lies in the same directory but is left out, as it is not a scene.
TEST(ShippedScenePlanTable, NamesEveryShippedSceneFile) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TROVIK_CONTENT_DIR) / "Scenes"))
    if (entry.path().extension() == ".json" && entry.path().stem() != "BuildSettings")
      files.insert(entry.path().stem().string());
  EXPECT_EQ(files, std::set<std::string>(kShippedScenes.begin(), kShippedScenes.end()));
}

TEST_P(ShippedScenePlan, SecondBuildRunsThePlanAndMakesTheSameTree) {
  const std::string path = "Scenes/" + GetParam() + ".json";
  const ComponentRegistry& registry = ComponentRegistry::Global();

  // The engine's own road: the build list's source, built twice.
  FileSceneSource source(*engine);
  // -1 means not found. The assertion after the loop stops the test before that value could reach
  // Build as an index.
  int index = -1;
  for (int i = 0; i < source.sceneCount(); ++i)
    if (source.scenePath(i) == path) index = i;
  ASSERT_GE(index, 0) << path << " is not in the build list";
  Scene first;
  Scene second;
  ASSERT_TRUE(source.Build(*engine, index, first));
  // Checked between the two builds so that an error of the first is not blamed on the second. It
  // also matters for the plan, since a record with errors leaves none.
  ASSERT_EQ(ErrorLines(), std::vector<std::string>{});
  ASSERT_TRUE(source.Build(*engine, index, second));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  const json dumped = DumpScene(first, registry);
  EXPECT_EQ(DumpScene(second, registry), dumped);

  // The same record through a builder of its own, which tells that it planned.
  const RecordHandle record = engine->resources().LoadRecord(path);
  ASSERT_TRUE(record);
  SceneRecordBuilder builder;
  Scene slow;
  Scene planned;
  ASSERT_TRUE(builder.Build(*engine, record, slow));
  // planned() is already true here, after the build that read the record, so it tells that a plan
  // is held, not that the last build ran it. Asking again after the second build shows that the
  // plan was not dropped on the way.
  ASSERT_TRUE(builder.planned());
  ASSERT_TRUE(builder.Build(*engine, record, planned));
  EXPECT_TRUE(builder.planned());
  json fromPlan = DumpScene(planned, registry);
  fromPlan["name"] = dumped["name"];  // the source names a scene by its build list entry
  EXPECT_EQ(fromPlan, dumped);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// The parameter itself becomes the test's name suffix, so table entries must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Content, ShippedScenePlan, ::testing::ValuesIn(kShippedScenes),
                         [](const auto& info) { return info.param; });

// --- every kind of key and field --------------------------------------------------

// Bindings with an argument of each kind, a text with every key, a disabled
// image, a three-number scale and a root without placement.
constexpr const char* kBindingsScene = R"({
  "name": "Bindings",
  "roots": [
    { "name": "Canvas", "scale": [2, 3, 4],
      "children": [
        { "name": "Panel", "image": { "sprite": "Ui/button.png", "enabled": false } },
        { "name": "Label", "size": [300, 40],
          "text": { "text": "Hi", "font": "Fonts/main.ttf", "size": 20, "color": "#336699",
                    "alignment": "LowerRight", "lineSpacing": 2, "enabled": false } },
        { "name": "Go", "components": [ { "type": "Button", "fields": { "interactable": false, "onClick": [
            { "target": "Canvas/Hub", "component": "Receiver", "handler": "SetCount", "arg": 4 },
            { "target": "Canvas/Hub", "component": "Receiver", "handler": "SetRatio", "arg": 0.25 },
            { "target": "Canvas/Hub", "component": "Receiver", "handler": "SetFlag", "arg": true },
            { "target": "Canvas/Hub", "component": "Receiver", "handler": "Toggle", "arg": "Canvas/Panel" },
            { "target": "Canvas/Hub", "component": "Receiver", "handler": "Move", "arg": "R" } ] } } ] },
        { "name": "Hub", "components": [ { "type": "Receiver" },
                                         { "type": "Receiver", "fields": { "label": "second" } } ] }
      ] }
  ]
})";

class ScenePlanBuild : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    MakeEngine({FixturePath("scenes")});
    RegisterSceneTestTypes(registry);
  }
  // Wraps JSON text as a loaded record. The path is only a label, which error lines quote as
  // "Scenes/Inline.json". Malformed text makes json::parse throw, which fails the test.
  static RecordHandle Inline(const std::string& text) {
    return std::make_shared<const Record>(Record{"Scenes/Inline.json", {}, json::parse(text)});
  }
  // Builds a record through `builder` and the slow way; the two trees' dumps
  // must agree. Returns the dump.
  json BuildBothWays(SceneRecordBuilder& builder, const RecordHandle& record) {
    Scene built;
    Scene slow;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function returning json.
    EXPECT_TRUE(builder.Build(*engine, record, built));
    EXPECT_TRUE(BuildSceneFromRecord(*engine, *record, slow, registry));
    const json dumped = DumpScene(built, registry);
    EXPECT_EQ(dumped, DumpScene(slow, registry));
    return dumped;
  }

  // GoogleTest makes a new fixture object for each test, so a test that registers a type again
  // changes only its own registry.
  ComponentRegistry registry;
};

TEST_F(ScenePlanBuild, PlanMakesEveryKeyAndFieldKindAsAuthored) {
  for (const RecordHandle& record : {engine->resources().LoadRecord("Scenes/Full.json"), Inline(kBindingsScene)}) {
    ASSERT_TRUE(record);
    // A new builder for each record, so the first call below has no plan to run and the second one
    // does.
    SceneRecordBuilder builder(registry);
    const json first = BuildBothWays(builder, record);
    ASSERT_TRUE(builder.planned()) << record->path;
    EXPECT_EQ(BuildBothWays(builder, record), first) << record->path;
    EXPECT_TRUE(builder.planned());
  }
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Dumps write references as paths, so they cannot tell one build's nodes from another's. Here
// pointers are compared instead. The first scene stays alive throughout, so a plan that kept its
// pointers would give valid but wrong nodes, which these checks catch.
TEST_F(ScenePlanBuild, PlannedReferencesPointIntoTheirOwnBuild) {
  SceneRecordBuilder builder(registry);
  const RecordHandle record = engine->resources().LoadRecord("Scenes/Full.json");
  Scene first;
  Scene second;
  ASSERT_TRUE(builder.Build(*engine, record, first));
  ASSERT_TRUE(builder.Build(*engine, record, second));
  ASSERT_TRUE(builder.planned());
  // FindPath starts below the node it is called on, so the record's "Canvas/Hub" is found as "Hub"
  // from the canvas.
  Node& canvas = *second.roots.at(0);
  const Probe& p = *canvas.FindPath("Game")->GetComponent<Probe>();
  EXPECT_EQ(p.target.get(), canvas.FindPath("Stage/Door"));
  EXPECT_EQ(p.receiver.get(), canvas.FindPath("UI")->GetComponent<Receiver>());
  EXPECT_EQ(p.nodes.at(2).get(), canvas.FindPath("UI"));
  // Unlike nodes, sprites are meant to be shared: the planned build must hold the very handle the
  // resource store gives out.
  EXPECT_EQ(p.sprite, engine->resources().LoadSprite("Ui/button.png"));
  const Button& go = *canvas.FindPath("UI/Go")->GetComponent<Button>();
  ASSERT_EQ(go.onClick.bindings().size(), 2u);
  EXPECT_EQ(go.onClick.bindings()[0].target.get(), canvas.FindPath("UI")->GetComponent<Receiver>());
  EXPECT_TRUE(go.onClick.bindings()[0].resolved);

  SceneRecordBuilder bindings(registry);
  const RecordHandle inline_ = Inline(kBindingsScene);
  Scene a;
  Scene b;
  ASSERT_TRUE(bindings.Build(*engine, inline_, a));
  ASSERT_TRUE(bindings.Build(*engine, inline_, b));
  const Node& hub = *b.roots.at(0)->FindPath("Hub");
  const Button& button = *b.roots.at(0)->FindPath("Go")->GetComponent<Button>();
  // Hub carries two Receivers, the other labelled "second". A binding that names just the type
  // gets the first of them.
  EXPECT_EQ(button.onClick.bindings().at(0).target.get(), hub.components().at(0).get());
  // Binding 3 is Toggle, whose "Canvas/Panel" argument must be held as a node reference into this
  // build. std::get throws if the argument is of another kind.
  EXPECT_EQ(std::get<Ref<Node>>(button.onClick.bindings().at(3).argument).get(), b.roots.at(0)->FindPath("Panel"));
}

// --- what keeps the slow build ---------------------------------------------------

TEST_F(ScenePlanBuild, RecordWithAnErrorWritesItOnEveryBuild) {
  const RecordHandle record = Inline(R"({"roots": [ { "name": "Canvas", "colour": 1, "components": [
      { "type": "Probe", "fields": { "target": "Canvas/Nowhere", "count": 2 } } ] } ]})");
  // Neither error stops the build: it still returns true and sets the remaining fields, such as
  // count. The order counts too, with the unknown key before the unresolved reference.
  const std::vector<std::string> expected = {
      "Scene \"Scenes/Inline.json\": roots[0].colour: unknown key",
      "Scene \"Scenes/Inline.json\": roots[0].components[0].fields.target: no node \"Canvas/Nowhere\""};
  SceneRecordBuilder builder(registry);
  // The first pass alone would prove little. The later ones would lose the lines if a plan had
  // been kept, since running it skips the reading that finds the errors.
  for (int build = 0; build < 3; ++build) {
    // Without this, lines from earlier passes would add up and the comparison would fail on the
    // second.
    Log::Get().Clear();
    Scene scene;
    ASSERT_TRUE(builder.Build(*engine, record, scene));
    EXPECT_EQ(ErrorLines(), expected) << "build " << build;
    EXPECT_FALSE(builder.planned());
    EXPECT_EQ(scene.roots.at(0)->GetComponent<Probe>()->count, 2);
  }
}

TEST_F(ScenePlanBuild, PictureGoneSinceThePlanIsReportedAsABuildWouldReport) {
  // A content directory of the test's own, so the picture can be deleted without harming the
  // shared fixtures.
  TempDir content;
  fs::create_directories(content.path() / "Ui");
  fs::copy_file(FixturePath("scenes/Ui/button.png"), content.path() / "Ui/button.png");
  MakeEngine({content.path()});
  const RecordHandle record = Inline(R"({"roots": [ { "name": "Canvas", "image": { "sprite": "Ui/button.png" } } ]})");
  SceneRecordBuilder builder(registry);
  // Both scenes are local to the helper and end with it, so neither still holds the sprite when
  // its file is removed.
  BuildBothWays(builder, record);
  ASSERT_TRUE(builder.planned());
  ASSERT_EQ(ErrorLines(), std::vector<std::string>{});

  fs::remove(content.path() / "Ui/button.png");
  Scene planned;
  ASSERT_TRUE(builder.Build(*engine, record, planned));
  const std::vector<std::string> lines = ErrorLines();
  // Exactly one line: turning from the plan to a reading build must not report the missing picture
  // twice.
  EXPECT_EQ(lines, std::vector<std::string>{
                       "Scene \"Scenes/Inline.json\": roots[0].image.sprite: no sprite \"Ui/button.png\""});
  // The plan is dropped, so later builds read the record again and go on reporting. The image
  // itself is still made, with a null sprite.
  EXPECT_FALSE(builder.planned());
  ASSERT_TRUE(planned.roots.at(0)->image());
  EXPECT_EQ(planned.roots.at(0)->image()->sprite, nullptr);
}

TEST_F(ScenePlanBuild, TypeRegisteredAgainAfterThePlanIsTheOneBuilt) {
  class OtherReceiver : public Receiver {};
  const RecordHandle record =
      Inline(R"({"roots": [ { "name": "Canvas", "components": [ { "type": "Receiver" } ] } ]})");
  SceneRecordBuilder builder(registry);
  Scene first;
  ASSERT_TRUE(builder.Build(*engine, record, first));
  ASSERT_TRUE(builder.planned());
  // Same name, new type. The record gives its component no fields, so none need registering here.
  registry.Register<OtherReceiver>("Receiver");
  Scene second;
  ASSERT_TRUE(builder.Build(*engine, record, second));
  // OtherReceiver derives from Receiver, so only a cast to the derived type tells them apart. A
  // plan still making the old type would give null.
  EXPECT_NE(dynamic_cast<OtherReceiver*>(second.roots.at(0)->components().at(0).get()), nullptr);
}

}  // namespace
}  // namespace trovik::test
