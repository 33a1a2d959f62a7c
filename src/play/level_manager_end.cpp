// LevelManager: what happens when a stage is cleared or failed, the
// navigation that follows (retry, exit, next stage, connected stage) and the
// running total of ad revenue.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "play/mobile_ads_manager_adapter.h"
#include "play/ui_handler.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "shell/game_manager.h"
#include "shell/random_stage_manager.h"
#include "shell/scene_manager.h"
#include "stage/level_loader.h"

namespace TrovikEditor {

using Veltmor::SDKManagement::Runtime::AdFormat;
using Veltmor::SDKManagement::Runtime::AdInfo;
using Veltmor::SDKManagement::Runtime::AnalyticsManager;
using Veltmor::SDKManagement::Runtime::MobileAdsManager;

namespace {

bool RandomModeActive() {
  const RandomStageManager* random = RandomStageManager::Instance();
  return random && random->IsRandomModeActive();
}

// A float in its general text form with up to 7 significant digits: 0.75,
// 12.5, 1.5E-05.
std::string GeneralText(float value) {
  std::string text = fmt::format("{:.7g}", value);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// Audio pauses for a full-screen ad. The resume runs from the ad's close
// action, possibly after this scene is gone, so it goes through the engine.
// These are the channels' own pauses, not the application pause.
void PauseMusicAndEffects() {
  if (trovik::Engine* engine = trovik::Engine::Current()) {
    engine->audio().PauseBgm();
    engine->audio().PauseSe();
  }
}
void ResumeMusicAndEffects() {
  if (trovik::Engine* engine = trovik::Engine::Current()) {
    engine->audio().ResumeBgm();
    engine->audio().ResumeSe();
  }
}
void PauseMusic() {
  if (trovik::Engine* engine = trovik::Engine::Current()) engine->audio().PauseBgm();
}
void ResumeMusic() {
  if (trovik::Engine* engine = trovik::Engine::Current()) engine->audio().ResumeBgm();
}

}  // namespace

// --- revenue ---------------------------------------------------------------------------

void LevelManager::SubscribeRevenueOnce() {
  if (_isAtcived) return;
  // The handler keeps no per-stage state, so it outlives this Game scene.
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Banner, AdFormat::Rewarded, AdFormat::MRec})
    MobileAdsManager::AddRevenuePaidListener(format, &LevelManager::SaveRevenue);
  _isAtcived = true;
}

void LevelManager::SaveRevenue(const std::string&, const AdInfo& adInfo) {
  const double revenue = adInfo.revenue;
  if (revenue == 0 || revenue == -1) return;
  // A revenue that is not a number, or below zero (no network pays a negative
  // amount; -1 is the usual "unknown"), would spoil the stored total for good.
  if (!std::isfinite(revenue) || revenue < 0) return;
  trovik::Engine* engine = trovik::Engine::Current();
  if (!engine) return;
  auto& settings = engine->settings();
  settings.SetFloat(TotalRevenueKey, settings.GetFloat(TotalRevenueKey, 0) + static_cast<float>(revenue));
  settings.Save();
}

// --- clear and fail ---------------------------------------------------------------------

void LevelManager::GameClear(const trovik::SpriteHandle& sprite) {
  GameManager* gm = GameManager::Instance();
  const int stageNumber = StageNumber();
  if (RandomModeActive()) {
    int count = 0;
    if (gm) {
      gm->GetSaveData().Random(gm->GetSaveData().Random() + 1);
      gm->Save();
      count = gm->GetSaveData().Random();
    }
    AnalyticsManager::CompleteEvent(fmt::format("RandomStage_{}", count));
  } else {
    // Evaluated before progress changes: only the first clear of that stage.
    const bool review = gm && gm->GetSaveData().Progress() < stageNumber && stageNumber == _reviewStage;
    _isGameEnd = true;
    connectLevelNumber = 1;
    if (gm) {
      gm->GetSaveData().Progress(std::max(gm->GetSaveData().Progress(), stageNumber));
      gm->Save();
    }
    if (review)
      if (UIHandler* ui = _uiHandler.get()) ui->OpenReviewPanel();
    AnalyticsManager::CompleteEvent(stageNumber);
    if (auto* sdk = engine().service<trovik::platform::ProgressionAnalyticsSdk>()) {
      const float total = engine().settings().GetFloat(TotalRevenueKey, 0);
      sdk->NewDesignEvent(fmt::format("Stage_{}:Revenue_{}", stageNumber, GeneralText(total)));
    }
    if (auto* sdk = engine().service<trovik::platform::AttributionSdk>()) sdk->SendEvent(std::to_string(stageNumber));
    // The milestone stages go straight to their cutscenes: no window, no ad.
    if (Is72Stage()) {
      trovik::debug::Log(fmt::format("{}ステージクリア", stageNumber));
      LevelNumber += 1;
      SceneManager::LoadScene(SceneID::Ending2, false);
      return;
    }
    if (Is30Stage()) {
      LevelNumber += 1;
      SceneManager::LoadScene(SceneID::Ending, false);
      return;
    }
    if (IsFinalEndingStage()) {
      LevelNumber += 1;
      SceneManager::LoadScene(SceneID::FinalEnding, false);
      return;
    }
    if (!review) {
      MobileAdsManager::HideBanner();
      MobileAdsManagerAdapter::ShowMRec();
      if (LevelNumber + 1 >= _interStage) ShowInterstitial();
    }
  }
  UIHandler* ui = _uiHandler.get();
  if (IsLastStage()) {
    if (ui) ui->GameClearLastStage(sprite);
    return;
  }
  MobileAdsManager::HideBanner();
  MobileAdsManagerAdapter::ShowMRec();
  ShowInterstitial();
  if (ui) ui->GameClear(sprite);
}

void LevelManager::ShowInterstitial() {
  if (!MobileAdsManager::IsReadyInter()) return;
  PauseMusicAndEffects();
  MobileAdsManagerAdapter::ShowInter([] { ResumeMusicAndEffects(); });
}

void LevelManager::GameOver(const trovik::SpriteHandle& sprite) {
  _isGameEnd = true;
  MobileAdsManager::HideBanner();
  MobileAdsManagerAdapter::ShowMRec();
  if (MobileAdsManager::IsReadyInter() && LevelNumber + 1 >= _interStage) {
    // Unlike ShowInterstitial, the fail ad stops only the music.
    PauseMusic();
    MobileAdsManagerAdapter::ShowInter([] { ResumeMusic(); });
  }
  AnalyticsManager::FailedEvent(StageNumber());
  if (UIHandler* ui = _uiHandler.get()) ui->GameOver(sprite);
}

// --- navigation ---------------------------------------------------------------------------

void LevelManager::GameRetry() {
  MobileAdsManager::HideMRec();
  SceneManager::LoadScene(SceneID::Game, true);
}

void LevelManager::GameExit() {
  connectLevelNumber = 1;
  // The banner belongs to play: left up, it would stay over stage select (and
  // every screen after it) until the next stage hides it at its end.
  MobileAdsManager::HideBanner();
  MobileAdsManager::HideMRec();
  if (RandomStageManager* random = RandomStageManager::Instance()) random->RandomModeDeactivate();
  SceneManager::LoadScene(SceneID::Select, false);
}

void LevelManager::NextStage() {
  MobileAdsManager::HideMRec();
  RandomStageManager* random = RandomStageManager::Instance();
  if (random && random->IsRandomModeActive())
    LevelNumber = random->GetRandomStage();
  else
    LevelNumber += 1;
  const GameManager* gm = GameManager::Instance();
  const int count = gm ? gm->GetGameData().levelCount() : 0;
  // The cutscenes before the milestone stages belong to the story's order: a
  // random pick that lands on one of those stages goes straight in.
  const bool story = !(random && random->IsRandomModeActive());
  if (LevelNumber == count)
    GameExit();
  else if (story && LevelNumber == Data().lastStageOpeningIndex)
    SceneManager::LoadScene(SceneID::LastStageOpening, true);
  else if (story && LevelNumber == Data().lastStageOpening2Index)
    SceneManager::LoadScene(SceneID::LastStageOpening2, true);
  else
    GameRetry();
}

bool LevelManager::NextConnectStage(const std::string& nextDataPath) {
  if (RandomModeActive()) {
    trovik::debug::LogWarning("ランダムモードがアクティブ");
    return true;
  }
  connectLevelNumber += 1;
  _nextLevelData = LevelLoader::Load(nextDataPath);
  // Without a record the reloaded scene plays the stage at LevelNumber again.
  SceneManager::LoadScene(SceneID::Game, false);
  return _nextLevelData != nullptr;
}

}  // namespace TrovikEditor
