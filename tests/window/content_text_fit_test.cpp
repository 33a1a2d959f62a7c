// Every text the sample game shows, in each of its five languages, laid out
// with the window's fonts and line breaking in the box of the node that shows
// it: each character has a glyph in the face the window picks, and the lines
// fit the box (label_fit.h), at every output scale of kOutputScales.
//
// The game itself puts the texts on their nodes, played in the headless
// runner's session in that language: the Game scene of each stage (its hint
// and answer, and the language resource's texts of the interface), every other
// scene of the build list (its authored labels and what its components write
// into them at start), and the text clips of the cutscene timelines, each on
// the node its track names. Hidden nodes count: a panel shows its text later.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/runner/runner_session.h"
#include "backends/sdl/font_catalog.h"
#include "backends/sdl/font_library.h"
#include "backends/sdl/sdl_runtime.h"
#include "backends/sdl/text_cache.h"
#include "engine/file_scene_source.h"
#include "engine/timeline.h"
#include "engine/timeline_player.h"
#include "label_fit.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "shell/scene_id.h"
#include "shell/scene_manager.h"
#include "stage/level_loader.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ContentLanguage {
  const char* code;      // as the runner's --lang and the timelines' text clips name it
  const char* caseName;  // in test names
  int recordIndex;       // entry of a stage record's text lists
};
const ContentLanguage kContentLanguages[] = {
    {"ja", "ja", 0}, {"en", "en", 1}, {"zh-Hans", "zh_Hans", 2}, {"zh-Hant", "zh_Hant", 3}, {"ko", "ko", 4}};

// Output pixels per canvas unit: the reference canvas (the off-screen
// screenshot, a 720 x 1280 window), a 405 x 720 window, a 1080 x 1920 screen.
// Rounding of pixel sizes and hinting differ between them, so a text that
// only just fits at one may not at another.
const float kOutputScales[] = {1.0f, 0.5625f, 1.5f};

json ContentJson(const std::string& rel) {
  std::ifstream f(fs::path(TROVIK_CONTENT_DIR) / rel, std::ios::binary);
  return json::parse(f, nullptr, false);
}

// --- the cases, read from the content when the tests are listed --------------

struct ContentCase {
  std::string name;       // "stage003_ja", "Title_en"
  std::string scene;      // a scene of the build list, by name
  std::vector<std::string> sceneRoots;  // the names of its roots in its file
  std::string stageFile;  // a stage record ("Stages/stage003.json"); empty for a scene
  int stageIndex = -1;    // in the stage list; -1 for a connected stage
  ContentLanguage language{};
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const std::string& what, const ContentLanguage& language) {
  std::string name = what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_" + language.caseName;
}

bool HasTimelinePlayer(const json& node) {
  if (!node.is_object()) return false;
  if (const auto c = node.find("components"); c != node.end() && c->is_array())
    for (const auto& component : *c)
      if (component.is_object() && component.value("type", "") == "TimelinePlayer") return true;
  if (const auto children = node.find("children"); children != node.end() && children->is_array())
    for (const auto& child : *children)
      if (HasTimelinePlayer(child)) return true;
  return false;
}

struct BuiltScene {
  std::string name;
  std::vector<std::string> roots;  // names of its roots
  bool cutscene = false;           // plays a timeline
};
std::vector<BuiltScene> BuildListScenes() {
  std::vector<BuiltScene> scenes;
  const json list = ContentJson("Scenes/BuildSettings.json");
  if (!list.is_object() || !list.contains("scenes")) return scenes;
  for (const auto& path : list["scenes"]) {
    if (!path.is_string()) continue;
    const json scene = ContentJson(path.get<std::string>());
    if (!scene.is_object()) continue;
    BuiltScene s{scene.value("name", ""), {}, false};
    for (const auto& root : scene.value("roots", json::array())) {
      if (root.is_object()) s.roots.push_back(root.value("name", ""));
      s.cutscene = s.cutscene || HasTimelinePlayer(root);
    }
    scenes.push_back(s);
  }
  return scenes;
}

// The stage list of the game data, in play order.
std::vector<std::string> ListedStages() {
  std::vector<std::string> files;
  const json data = ContentJson("GameData.json");
  if (data.is_object())
    for (const auto& p : data.value("levelDatas", json::array()))
      if (p.is_string()) files.push_back(p.get<std::string>());
  return files;
}

std::vector<ContentCase> StageCases() {
  std::vector<std::string> files = ListedStages();
  const std::size_t listed = files.size();
  // Connected stages, reached from a listed stage's event step.
  std::vector<std::string> connected;
  const fs::path folder = fs::path(TROVIK_CONTENT_DIR) / TrovikEditor::LevelLoader::FolderPath;
  if (fs::is_directory(folder))
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".json") connected.push_back(fs::relative(e.path(), TROVIK_CONTENT_DIR).string());
  std::sort(connected.begin(), connected.end());
  files.insert(files.end(), connected.begin(), connected.end());

  std::vector<ContentCase> cases;
  for (std::size_t i = 0; i < files.size(); ++i)
    for (const auto& language : kContentLanguages) {
      ContentCase c;
      c.name = CaseName(fs::path(files[i]).stem().string(), language);
      c.scene = "Game";
      c.stageFile = files[i];
      c.stageIndex = i < listed ? static_cast<int>(i) : -1;
      c.language = language;
      cases.push_back(c);
    }
  return cases;
}

// Every scene but Game (the stages' cases show it), or only the cutscenes.
std::vector<ContentCase> SceneCases(bool cutscenesOnly) {
  std::vector<ContentCase> cases;
  for (const auto& scene : BuildListScenes()) {
    if (scene.name == "Game" || (cutscenesOnly && !scene.cutscene)) continue;
    for (const auto& language : kContentLanguages) {
      ContentCase c;
      c.name = CaseName(scene.name, language);
      c.scene = scene.name;
      c.sceneRoots = scene.roots;
      c.language = language;
      cases.push_back(c);
    }
  }
  return cases;
}

// --- the game, played in one language ----------------------------------------

// A text on a node, and where it came from for the messages.
struct ShownText {
  std::string where;
  TextLabel label;
  Vec2 box;
};

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void CollectLabels(const Node& node, std::vector<ShownText>& out) {
  if (const auto& text = node.text(); text && text->enabled && !IsBlank(text->text)) {
    const Rect r = node.localRect();
    out.push_back({node.Path(), *text, {r.width, r.height}});
  }
  for (const auto& child : node.children()) CollectLabels(*child, out);
}

// A scene is watched from its start until it hands over to the next one, or
// until this long after its timelines end; its labels are read every few frames.
constexpr float kSecondsPastTheTimelines = 2;
constexpr long kSampleFrames = 6;

class ContentTextFit : public ::testing::TestWithParam<ContentCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl_.ttfOk()) << sdl_.error();
    runner::RunnerOptions options;
    options.language = GetParam().language.code;
    options.saveDir = save_.path();
    session_ = std::make_unique<runner::RunnerSession>(options, out_);
    session_->Start();
  }

  void TearDown() override {
    session_.reset();
    TrovikEditor::LevelManager::LevelNumber = -1;
    TrovikEditor::LevelManager::connectLevelNumber = 1;
    TrovikEditor::LevelManager::_nextLevelData.reset();
  }

  Engine& engine() { return session_->engine(); }

  // Plays runner script lines; a refused line fails the test.
  void Play(const std::string& text) {
    std::string error;
    const auto lines = runner::ParseScript(text, commands_, error);
    ASSERT_TRUE(lines) << error;
    for (const auto& line : *lines) {
      std::string why;
      ASSERT_TRUE(commands_.Find(line.command)->run(*session_, line, why)) << line.text << ": " << why;
    }
  }

  // The case's scene, with its components started. The start-up scene is the
  // one the launch shows; the others are loaded as a `scene` line loads them,
  // with the last stage chosen (the loading screen names it: the widest
  // stage number).
  void OpenScene() {
    const ContentCase& c = GetParam();
    auto* source = dynamic_cast<FileSceneSource*>(engine().sceneSource());
    ASSERT_NE(source, nullptr);
    const int index = source->FindScene(c.scene);
    ASSERT_GE(index, 0) << c.scene << " is not in the build list";
    if (index != 0) {
      session_->CompleteSdkStartup();
      TrovikEditor::LevelManager::LevelNumber = static_cast<int>(ListedStages().size()) - 1;
      ASSERT_TRUE(engine().LoadSceneNow(index));
      session_->StepFrames(1);
    }
    ASSERT_EQ(engine().activeScene().name, c.scene);
  }

  // The case's stage in the Game scene, as a player enters it: a listed stage
  // by its index, a connected one handed over as its event step hands it.
  void OpenStage() {
    const ContentCase& c = GetParam();
    if (c.stageIndex >= 0) {
      Play("stage " + std::to_string(c.stageIndex) + "\nframes 2\n");
      return;
    }
    Play("stage 0\n");
    const std::string name = fs::path(c.stageFile).stem().string();
    TrovikEditor::LevelManager::_nextLevelData = TrovikEditor::LevelLoader::Load(name);
    ASSERT_NE(TrovikEditor::LevelManager::_nextLevelData, nullptr) << name;
    TrovikEditor::LevelManager::connectLevelNumber = 2;
    TrovikEditor::SceneManager::LoadScene(TrovikEditor::SceneID::Game, false);
    session_->StepFrames(3);
  }

  // The labels on the case's scene now: its roots, and those of them that
  // stay for the rest of the run (the start-up scene's offline banner).
  std::vector<ShownText> SceneLabels() {
    std::vector<ShownText> texts;
    const auto& names = GetParam().sceneRoots;
    for (const Node* root : engine().RootsInDrawOrder())
      if (std::find(names.begin(), names.end(), root->name()) != names.end()) CollectLabels(*root, texts);
    return texts;
  }

  // The scene's labels over its whole course (see kSampleFrames), each text
  // on each node once, leaving out the nodes in `leaveOut`.
  std::vector<ShownText> LabelsOverTheScene(const std::set<std::string>& leaveOut) {
    float timelines = 0;
    for (const auto& [player, timeline] : Timelines()) timelines = std::max(timelines, timeline.length);
    const long frames = std::lround((timelines + kSecondsPastTheTimelines) * 60);
    std::vector<ShownText> seen;
    std::set<std::pair<std::string, std::string>> keys;
    for (long played = 0; engine().activeScene().name == GetParam().scene; played += kSampleFrames) {
      for (ShownText& t : SceneLabels())
        if (!leaveOut.count(t.where) && keys.insert({t.where, t.label.text}).second) seen.push_back(std::move(t));
      if (played >= frames) break;
      session_->StepFrames(kSampleFrames);
    }
    return seen;
  }

  Node* SceneNode(const std::string& path) {
    for (const auto& root : engine().activeScene().roots) {
      if (path == root->name()) return root.get();
      if (path.rfind(root->name() + "/", 0) == 0)
        if (Node* n = root->FindPath(path.substr(root->name().size() + 1))) return n;
    }
    return nullptr;
  }

  // The scene's timeline players with their timelines.
  std::vector<std::pair<const TimelinePlayer*, Timeline>> Timelines() {
    std::vector<std::pair<const TimelinePlayer*, Timeline>> found;
    std::vector<const Node*> stack;
    for (const auto& root : engine().activeScene().roots) stack.push_back(root.get());
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (const auto* p = n->GetComponent<TimelinePlayer>()) {
        EXPECT_TRUE(p->timeline) << n->Path() << " has no timeline";
        if (p->timeline) found.emplace_back(p, ParseTimeline(p->timeline->json, p->timeline->path));
      }
      for (const auto& child : n->children()) stack.push_back(child.get());
    }
    return found;
  }

  // Each text clip of the scene's timelines, in the case's language as the
  // player picks it, on the node its track writes to.
  std::vector<ShownText> TimelineTexts() {
    std::vector<ShownText> texts;
    for (const auto& [player, timeline] : Timelines()) {
      for (const auto& track : timeline.tracks) {
        if (track.kind != TimelineTrackKind::Text) continue;
        Node* node = SceneNode(track.node);
        EXPECT_TRUE(node && node->text()) << timeline.source << " " << track.where << ": no label at " << track.node;
        if (!node || !node->text()) continue;
        const Rect r = node->localRect();
        for (const auto& clip : track.clips) {
          TextLabel label = *node->text();
          label.text = TimelineTextFor(clip, GetParam().language.code);
          if (player->font) label.font = player->font;
          if (IsBlank(label.text)) continue;
          texts.push_back({timeline.source + " " + clip.where + " on " + node->Path(), label, {r.width, r.height}});
        }
      }
    }
    return texts;
  }

  // The nodes the scene's timelines write texts to.
  std::set<std::string> TimelineTextNodes() {
    std::set<std::string> nodes;
    for (const auto& [player, timeline] : Timelines())
      for (const auto& track : timeline.tracks)
        if (track.kind == TimelineTrackKind::Text)
          if (const Node* n = SceneNode(track.node)) nodes.insert(n->Path());
    return nodes;
  }

  // Every text drawn as the window draws it: glyphs in the chosen face, lines
  // inside the box at every output scale.
  void ExpectEachFits(const std::vector<ShownText>& texts) {
    const auto language = session_->device().systemLanguage();
    for (const ShownText& t : texts) {
      for (const float scale : kOutputScales) {
        const sdl::test::LabelFit fit = sdl::test::FitLabel(fonts_, cache_, t.label, t.box, scale, language);
        if (scale == 1.0f) {
          EXPECT_TRUE(fit.drawn) << t.where << ": no font can draw \"" << t.label.text << "\"";
          EXPECT_TRUE(fit.missing.empty()) << t.where << ": " << fit.face << " has no glyph for" << fit.MissingGlyphs()
                                           << " in \"" << t.label.text << "\"";
        }
        EXPECT_TRUE(fit.fits()) << t.where << " (size " << t.label.fontSize << ") at scale " << scale
                                << " does not fit: " << fit.Describe();
      }
    }
  }

  sdl::SdlRuntime sdl_{0};
  sdl::FontCatalog catalog_;
  sdl::FontLibrary fonts_{catalog_};
  sdl::TextCache cache_{fonts_};
  TempDir save_;
  std::ostringstream out_;
  std::unique_ptr<runner::RunnerSession> session_;
  const runner::CommandTable commands_ = runner::ScriptCommands();
};

std::string ContentCaseName(const ::testing::TestParamInfo<ContentCase>& info) { return info.param.name; }

// --- the stages: hint and answer, and the rest of the interface ---------------

using StageTextFit = ContentTextFit;

TEST_P(StageTextFit, HintAnswerAndEveryInterfaceTextFitTheirBoxes) {
  const ContentCase& c = GetParam();
  OpenStage();
  if (HasFatalFailure()) return;
  // The panel's boxes hold the record's texts: the check below is on them.
  const json record = ContentJson(c.stageFile);
  const Node* handler = SceneNode("Canvas/UIHandler");
  const auto* ui = handler ? handler->GetComponent<TrovikEditor::UIHandler>() : nullptr;
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->_hintText && ui->_hintText->text() && ui->_answerText && ui->_answerText->text());
  const auto index = static_cast<std::size_t>(c.language.recordIndex);
  EXPECT_EQ(ui->_hintText->text()->text, record["_hintTexts"][index].get<std::string>());
  EXPECT_EQ(ui->_answerText->text()->text, record["_answerTexts"][index].get<std::string>());
  std::vector<ShownText> texts;
  for (const auto& root : engine().activeScene().roots) CollectLabels(*root, texts);
  ExpectEachFits(texts);
}

INSTANTIATE_TEST_SUITE_P(Content, StageTextFit, ::testing::ValuesIn(StageCases()), ContentCaseName);

// --- the other scenes: what their components write, and authored labels -----

using SceneTextFit = ContentTextFit;

TEST_P(SceneTextFit, EveryLabelFitsItsBoxFromStartToEnd) {
  OpenScene();
  if (HasFatalFailure()) return;
  // Texts written by the timelines are the cutscene cases' (every clip, not
  // only those a sample sees).
  const auto texts = LabelsOverTheScene(TimelineTextNodes());
  ExpectEachFits(texts);
  // A scene whose labels all come from its timelines has nothing left here.
  if (TimelineTextNodes().empty()) {
    EXPECT_FALSE(texts.empty()) << GetParam().scene << " shows no text";
  }
}

INSTANTIATE_TEST_SUITE_P(Content, SceneTextFit, ::testing::ValuesIn(SceneCases(false)), ContentCaseName);

// --- the cutscenes: every text clip of their timelines ------------------------

using CutsceneTextFit = ContentTextFit;

TEST_P(CutsceneTextFit, EveryTextClipFitsTheNodeItIsWrittenTo) {
  OpenScene();
  if (HasFatalFailure()) return;
  const auto texts = TimelineTexts();
  ASSERT_FALSE(texts.empty()) << GetParam().scene << " has no text clips";
  ExpectEachFits(texts);
}

INSTANTIATE_TEST_SUITE_P(Content, CutsceneTextFit, ::testing::ValuesIn(SceneCases(true)), ContentCaseName);

}  // namespace
}  // namespace trovik::test
