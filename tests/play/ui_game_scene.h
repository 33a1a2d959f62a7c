// The authored Game scene on a headless engine, for the interface tests: the
// game's components registered, the game manager started on the interface
// fixture's languages (tests/fixtures/play_ui, laid over the bundled content),
// and the Game scene loaded from content/Scenes/Game.json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "backends/headless/recording_store_review.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/button.h"
#include "engine/file_scene_source.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "play/reward_button.h"
#include "play/ui_handler.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "shell/game_manager.h"
#include "support/engine_fixture.h"

namespace trovik::test {

class UiGameScene : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Veltmor::SDKManagement::Runtime::MobileAdsManager::Reset();
    Veltmor::SDKManagement::Runtime::AnalyticsManager::Reset();
    TrovikEditor::LevelManager::LevelNumber = -1;
    TrovikEditor::LevelManager::connectLevelNumber = 1;
    TrovikEditor::LevelManager::_nextLevelData.reset();
  }
  void TearDown() override {
    engine.reset();
    Veltmor::SDKManagement::Runtime::MobileAdsManager::Reset();
    Veltmor::SDKManagement::Runtime::AnalyticsManager::Reset();
    TrovikEditor::LevelManager::LevelNumber = -1;
    EngineFixture::TearDown();
  }

  // A game engine on the fixture content, its game manager started. Call
  // device settings changes (language, safe area) before this.
  void StartGame(bool withStoreReview = true) {
    engine.reset();
    EngineServices services{device, audio};
    sdkCalls = std::make_shared<headless::SdkCallLog>();
    if (withStoreReview) {
      storeReview = std::make_shared<headless::RecordingStoreReview>(sdkCalls);
      services.outside.Provide<platform::StoreReview>(storeReview);
    }
    EngineConfig config;
    config.contentRoots = {FixturePath("play_ui"), TROVIK_CONTENT_DIR};
    engine = app::CreateGameEngine(config, std::move(services));
    StepFrames(1);
    ASSERT_NE(TrovikEditor::GameManager::Instance(), nullptr);
  }

  // Loads the Game scene and runs its first frame. With the default stage
  // index -1 the stage controller builds nothing, which leaves the interface
  // to the test.
  void LoadGame(int levelNumber = -1) {
    TrovikEditor::LevelManager::LevelNumber = levelNumber;
    auto* source = dynamic_cast<FileSceneSource*>(engine->sceneSource());
    ASSERT_NE(source, nullptr);
    const int index = source->FindScene("Game");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine->LoadSceneNow(index));
    StepFrames(1);
    ui = Find("Canvas/UIHandler") ? Find("Canvas/UIHandler")->GetComponent<TrovikEditor::UIHandler>() : nullptr;
    ASSERT_NE(ui, nullptr);
  }

  // A node of the active scene by its path from a root, shown or not.
  Node* Find(const std::string& path) const {
    for (const auto& root : engine->activeScene().roots) {
      if (path == root->name()) return root.get();
      if (path.rfind(root->name() + "/", 0) == 0)
        if (Node* n = root->FindPath(path.substr(root->name().size() + 1))) return n;
    }
    return nullptr;
  }
  Node& Get(const std::string& path) const {
    Node* n = Find(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }

  // A press and release at the node's centre, one frame each, as a player's tap.
  void Tap(const std::string& path) {
    const Vec2 p = Get(path).canvasPosition();
    engine->input().Press(p);
    StepFrames(1);
    engine->input().Release(p);
    StepFrames(1);
  }
  void TapAt(Vec2 p) {
    engine->input().Press(p);
    StepFrames(1);
    engine->input().Release(p);
    StepFrames(1);
  }

  TrovikEditor::UIHandler* ui = nullptr;
  std::shared_ptr<headless::SdkCallLog> sdkCalls;
  std::shared_ptr<headless::RecordingStoreReview> storeReview;
};

}  // namespace trovik::test
