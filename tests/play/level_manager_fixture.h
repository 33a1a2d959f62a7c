// A headless world for the stage engine and the stage controller: the game
// manager on the fixture content (tests/fixtures/play: three stages and the
// connected-stage records), the random-stage manager, recording analytics,
// recording outside SDKs, a switchable ads adapter and a build list of ten
// scenes whose "Game" entry is a hand-built Game scene:
//
//   Canvas
//     Stage                 1440 x 1280, the stage root that pans
//     UI                    the protagonist becomes its first child
//       ItemBar             at (0, -560)
//     LMoveButton, RMoveButton     Buttons calling MoveStage("L") / ("R")
//     GameClearWindow, GameClearLastWindow, GameOverWindow,
//     GetItemWindow, GetCombineItemWindow   (hidden, with their picture child)
//     FadePanel, ReviewPanel, Tutorial1Canvas, Tutorial2Canvas
//     Game                  LevelManager + UIHandler
//
// Records are built in code with the small builders below and handed to a
// Game scene as the pending (connected) record, or chosen by stage index.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/recording_outside_sdks.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "shell/game_manager.h"
#include "shell/random_stage_manager.h"
#include "shell/scene_id.h"
#include "stage/item_object.h"
#include "stage/level_data.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"
#include "support/engine_fixture.h"
#include "support/recording_analytics.h"

namespace trovik::test {

using TrovikEditor::EventResourceContainer;
using TrovikEditor::EventResources;
using TrovikEditor::GameManager;
using TrovikEditor::ItemObject;
using TrovikEditor::LevelData;
using TrovikEditor::LevelManager;
using TrovikEditor::PlayerObject;
using TrovikEditor::RandomStageManager;
using TrovikEditor::StageItemData;
using TrovikEditor::StageObject;
using TrovikEditor::StageObjectData;
using TrovikEditor::StageObjectEventResources;
using TrovikEditor::TrovikEvent;
using TrovikEditor::TrovikEventTrigger;
using TrovikEditor::UIHandler;
using E = TrovikEditor::TrovikEvent;
using Trigger = TrovikEditor::TrovikEventTrigger;
namespace Runtime = Veltmor::SDKManagement::Runtime;

// --- record builders ----------------------------------------------------------------

// A step with exactly the lists given, as a stored record holds it.
class Step {
 public:
  explicit Step(TrovikEvent kind) { step_.SetEvent(kind); }
  Step& S(std::string s) { step_._stringResources.push_back(std::move(s)); return *this; }
  Step& I(int i) { step_._intResources.push_back(i); return *this; }
  Step& F(float f) { step_._floatResources.push_back(f); return *this; }
  Step& V(float x, float y) { step_._vectorResources.push_back({x, y}); return *this; }
  Step& Sprite(SpriteHandle s) { step_._spriteResources.push_back(std::move(s)); return *this; }
  Step& Clip(AudioClipHandle c) { step_._clipResources.push_back(std::move(c)); return *this; }
  operator EventResourceContainer() const { return step_; }

 private:
  EventResourceContainer step_;
};

inline Step Spawn(std::string name) { return Step(E::オブジェクト生成).S(std::move(name)); }
inline Step Hide(std::string name) { return Step(E::オブジェクト削除).S(std::move(name)); }
inline Step GetItemStep(std::string name) { return Step(E::アイテム取得).S(std::move(name)); }
inline Step DelayStep(float seconds) { return Step(E::イベント遅延).F(seconds); }

inline EventResources List(Trigger trigger, std::vector<EventResourceContainer> events, SpriteHandle sprite = {}) {
  EventResources list;
  list._trigger = trigger;
  list._triggerSprite = std::move(sprite);
  list._events = std::move(events);
  return list;
}

inline StageObjectEventResources State(std::vector<SpriteHandle> sprites, std::vector<EventResources> lists = {},
                                       float animationTime = 0) {
  StageObjectEventResources state;
  state._sprites = std::move(sprites);
  state._eventResources = std::move(lists);
  state.animationTime = animationTime;
  return state;
}

// An object with one pictureless state (a 100 x 100 tap area) unless states are given.
inline StageObjectData Object(std::string name, Vec2 position = {0, 0}, int layer = 4,
                              std::vector<StageObjectEventResources> states = {}) {
  StageObjectData o;
  o._name = std::move(name);
  o._position = position;
  o._layer = layer;
  if (!states.empty()) o._stageObjectEventResource = std::move(states);
  return o;
}

inline StageItemData Item(std::string name, SpriteHandle sprite) {
  StageItemData item;
  item._name = std::move(name);
  item._sprite = std::move(sprite);
  return item;
}

// --- recording collaborators ---------------------------------------------------------

// Ads whose readiness the test sets; every call is recorded, and the close
// actions are kept for the test to run when "the ad closes".
class FakeAds : public Runtime::MobileAdsSDKAdapter {
 public:
  bool interReady = false;
  std::vector<std::string> calls;
  std::vector<Runtime::Action> pendingCloses;
  void Initialize() override { calls.push_back("Initialize"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void ShowMRec() override { calls.push_back("ShowMRec"); }
  void HideMRec() override { calls.push_back("HideMRec"); }
  void ShowInter(Runtime::Action close) override {
    calls.push_back("ShowInter");
    pendingCloses.push_back(std::move(close));
  }
  void ShowReward(Runtime::Action, Runtime::Action) override { calls.push_back("ShowReward"); }
  bool IsReadyReward() override { return false; }
  bool IsReadyInter() override { return interReady; }
  void ResetInterval() override {}
};

struct GameSceneNodes {
  Ref<Node> canvas, stage, ui, itemBar, lButton, rButton;
  Ref<Node> clearWindow, clearLastWindow, overWindow, itemWindow, combineWindow;
  Ref<Node> fadePanel, reviewPanel, tutorial1, tutorial2;
  Ref<LevelManager> levelManager;
  Ref<UIHandler> uiHandler;
};

// Builds the Game scene skeleton under `canvas` (attached or not).
inline GameSceneNodes BuildGameSkeleton(Node& canvas) {
  GameSceneNodes n;
  n.canvas = canvas.ref();
  canvas.setSize({720, 1280});
  Node& stage = canvas.AddChild("Stage");
  stage.setSize({1440, 1280});
  Node& ui = canvas.AddChild("UI");
  ui.setSize({720, 1280});
  Node& bar = ui.AddChild("ItemBar");
  bar.setSize({720, 120});
  bar.setLocalPosition(Vec2{0, -560});
  auto button = [&](const char* name, float x) -> Node& {
    Node& b = canvas.AddChild(name);
    b.setSize({80, 80});
    b.setLocalPosition(Vec2{x, 0});
    b.setAcceptsPointer(true);
    b.AddComponent<Button>();
    return b;
  };
  Node& l = button("LMoveButton", -320);
  Node& r = button("RMoveButton", 320);
  auto window = [&](const char* name, const char* picture) -> Node& {
    Node& w = canvas.AddChild(name);
    w.setSize({500, 400});
    w.AddChild(picture).EnsureImage();
    w.SetActive(false);
    return w;
  };
  n.clearWindow = window("GameClearWindow", "Image_GameClear").ref();
  n.clearLastWindow = window("GameClearLastWindow", "Image_GameClear").ref();
  n.overWindow = window("GameOverWindow", "Image_GameOver").ref();
  n.itemWindow = window("GetItemWindow", "Image_Item").ref();
  n.combineWindow = window("GetCombineItemWindow", "Image_Item").ref();
  Node& fade = canvas.AddChild("FadePanel");
  fade.EnsureImage().color = Color::Clear();
  Node& review = canvas.AddChild("ReviewPanel");
  review.SetActive(false);
  Node& t1 = canvas.AddChild("Tutorial1Canvas");
  t1.SetActive(false);
  Node& t2 = canvas.AddChild("Tutorial2Canvas");
  t2.SetActive(false);
  Node& game = canvas.AddChild("Game");
  auto& uiHandler = game.AddComponent<UIHandler>();
  uiHandler._GameClearWindow = n.clearWindow;
  uiHandler._GameClearLastWindow = n.clearLastWindow;
  uiHandler._GameOverWindow = n.overWindow;
  uiHandler._GetItemWindow = n.itemWindow;
  uiHandler._GetCombineItemWindow = n.combineWindow;
  uiHandler._fadePanel = fade.ref();
  uiHandler._reviewPanel = review.ref();
  uiHandler._LMoveButton = l.ref();
  uiHandler._RMoveButton = r.ref();
  auto& lm = game.AddComponent<LevelManager>();
  lm._stage = stage.ref();
  lm._uiCanvas = ui.ref();
  lm._itemBar = bar.ref();
  lm._tutorial1Canvas = t1.ref();
  lm._tutorial2Canvas = t2.ref();
  lm._uiHandler = uiHandler.ref<UIHandler>();
  Ref<LevelManager> lmRef = lm.ref<LevelManager>();
  l.GetComponent<Button>()->AddListener([lmRef] { if (lmRef) lmRef->MoveStage("L"); });
  r.GetComponent<Button>()->AddListener([lmRef] { if (lmRef) lmRef->MoveStage("R"); });
  n.stage = stage.ref();
  n.ui = ui.ref();
  n.itemBar = bar.ref();
  n.lButton = l.ref();
  n.rButton = r.ref();
  n.fadePanel = fade.ref();
  n.reviewPanel = review.ref();
  n.tutorial1 = t1.ref();
  n.tutorial2 = t2.ref();
  n.levelManager = lmRef;
  n.uiHandler = uiHandler.ref<UIHandler>();
  return n;
}

// The build list of the game's ten scenes; only "Game" has content.
class TestSceneSource : public SceneSource {
 public:
  int sceneCount() const override { return 10; }
  std::string sceneName(int buildIndex) const override {
    if (buildIndex == 0) return "SdkLoad";
    return std::string(TrovikEditor::SceneIDName(static_cast<TrovikEditor::SceneID>(buildIndex)));
  }
  bool Build(Engine&, int buildIndex, Scene& scene) override {
    if (buildIndex != TrovikEditor::BuildIndex(TrovikEditor::SceneID::Game)) return true;
    auto canvas = std::make_unique<Node>("Canvas");
    lastGame = BuildGameSkeleton(*canvas);
    scene.roots.push_back(std::move(canvas));
    return true;
  }
  GameSceneNodes lastGame;
};

// --- the fixture ------------------------------------------------------------------------

class StageFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetProcessState();
    MakeStageEngine({FixturePath("play")});
  }
  void TearDown() override {
    engine.reset();
    ResetProcessState();
    EngineFixture::TearDown();
  }

  static void ResetProcessState() {
    LevelManager::LevelNumber = -1;
    LevelManager::connectLevelNumber = 1;
    LevelManager::_nextLevelData.reset();
    LevelManager::_isAtcived = false;
    Runtime::MobileAdsManager::Reset();
    Runtime::AnalyticsManager::Reset();
  }

  // A fresh engine on these content roots with the game manager started.
  void MakeStageEngine(std::vector<std::filesystem::path> roots) {
    engine.reset();
    sdkCalls = std::make_unique<headless::SdkCallLog>();
    EngineServices services = NewServices();
    services.outside.Provide<platform::ProgressionAnalyticsSdk>(
        std::make_shared<headless::RecordingProgressionAnalyticsSdk>(*sdkCalls));
    services.outside.Provide<platform::AttributionSdk>(std::make_shared<headless::RecordingAttributionSdk>(*sdkCalls));
    EngineConfig config;
    config.contentRoots = std::move(roots);
    engine = std::make_unique<Engine>(config, std::move(services));
    scenes = std::make_shared<TestSceneSource>();
    engine->setSceneSource(scenes);
    analytics = std::make_shared<RecordingAnalytics>();
    Runtime::AnalyticsManager::SetAction(analytics);
    GameManager::Create(*engine);
    RandomStageManager::Create(*engine);
    StepFrames(1);
    // Start-up chatter (first-open event, scene lines) is not what tests look at.
    analytics->events.clear();
    Log::Get().Clear();
  }

  // Binds the ads facade to a FakeAds (the facade is unbound otherwise).
  FakeAds& BindAds() {
    ads = std::make_shared<FakeAds>();
    Runtime::MobileAdsManager::SetAction(ads);
    return *ads;
  }

  // A Game scene skeleton in the active scene; its LevelManager starts on the next frame.
  LevelManager& BuildGameScene() {
    game = BuildGameSkeleton(engine->CreateRoot("Canvas"));
    return *game.levelManager;
  }

  // Plays a record built in code: it is handed over as the pending record and
  // the start frame runs. The start list has run to its first wait when this returns.
  LevelManager& Play(LevelData level) {
    LevelManager::_nextLevelData = std::make_shared<const LevelData>(std::move(level));
    LevelManager& lm = BuildGameScene();
    StepFrames(1);
    return lm;
  }

  // Runs the pending scene load (if any) and the new scene's first frame.
  void LoadPendingScene() {
    StepFrames(2);
    game = scenes->lastGame;
  }

  // A record whose protagonist stands low on the screen, clear of the stage
  // objects that tests place around the centre.
  LevelData NewLevel(int stageNumber = 4) {
    LevelData level;
    level._stageNumber = stageNumber;
    level._playerData._startPosition = {0, -420};
    level._playerData._playerStateData[0]._playerSprite = Sprite("hero_60x120.png");
    return level;
  }

  SpriteHandle Sprite(const std::string& name) { return engine->resources().LoadSprite("Stages/" + name); }
  AudioClipHandle Sound(const std::string& name) { return engine->resources().LoadAudioClip("Sounds/" + name); }
  GameManager& Manager() { return *GameManager::Instance(); }
  TrovikEditor::SaveData& Save() { return GameManager::Instance()->GetSaveData(); }

  // --- lookups ------------------------------------------------------------------------
  LevelManager& Lm() { return *game.levelManager; }
  StageObject* ObjectNamed(const std::string& path) {
    Node* n = game.stage ? game.stage->FindPath(path) : nullptr;
    return n ? n->GetComponent<StageObject>() : nullptr;
  }
  ItemObject* ItemNamed(const std::string& name) {
    Node* n = game.itemBar ? game.itemBar->FindChild(name) : nullptr;
    return n ? n->GetComponent<ItemObject>() : nullptr;
  }
  // Offers a list to the stage controller as a tap would.
  void Offer(std::vector<EventResourceContainer> steps) { Lm().OnPlayEventFlow(steps); }

  // --- input through the engine's pointer path ---------------------------------------------
  void TapAt(Vec2 canvasPoint) {
    engine->input().Press(canvasPoint);
    engine->input().Release(canvasPoint);
    StepFrames(1);
  }
  void Tap(Node& node) { TapAt(node.canvasPosition()); }
  // Press on `from`, move in steps to `to` over several frames, release there.
  void Drag(Vec2 from, Vec2 to) {
    engine->input().Press(from);
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      const float t = static_cast<float>(i) / 4;
      engine->input().Move(from + (to - from) * t);
      StepFrames(1);
    }
    engine->input().Release(to);
    StepFrames(1);
  }

  // --- log ---------------------------------------------------------------------------------
  static std::vector<std::string> LinesAt(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : Log::Get().Lines())
      if (line.level == level) out.push_back(line.text);
    return out;
  }
  static int CountLines(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::Get().Lines()) n += line.text == text ? 1 : 0;
    return n;
  }
  // Info lines that end in `ending`, in order: the success lines of object steps.
  static std::vector<std::string> LinesEndingWith(const std::string& ending) {
    std::vector<std::string> out;
    for (const auto& line : Log::Get().Lines())
      if (line.text.size() >= ending.size() && line.text.ends_with(ending)) out.push_back(line.text);
    return out;
  }

  std::unique_ptr<headless::SdkCallLog> sdkCalls;
  std::shared_ptr<TestSceneSource> scenes;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::shared_ptr<FakeAds> ads;
  GameSceneNodes game;
};

}  // namespace trovik::test
