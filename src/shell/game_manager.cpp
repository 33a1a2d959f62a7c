#include "shell/game_manager.h"

#include "engine/engine.h"
#include "sdk/analytics_manager.h"

namespace TrovikEditor {

using Veltmor::SDKManagement::Runtime::AnalyticsManager;

void GameManager::Create(trovik::Engine& engine) {
  trovik::Node& root = engine.CreateRoot("GameManager");
  engine.DontDestroyOnLoad(root);
  instance_ = root.AddComponent<GameManager>().ref<GameManager>();
}

void GameManager::Start() {
  _dataManager = std::make_unique<DataManager>(engine(), DataPath);
  _dataManager->LoadSaveData(_saveData);
  _dataManager->LoadGameData(_gameData);
  _dataManager->LoadPlayerData(_playerData);
  _playerData->CheckLocalized(_gameData->localizeResources);
  if (_saveData.IsFirstTime()) {
    _saveData.IsFirstTime(false);
    // The analytics facade is bound later in the start-up scene, after consent;
    // an event sent now would be dropped. It is handed over when the facade is
    // bound (at once if it already is).
    AnalyticsManager::WhenBound([] { AnalyticsManager::DesignEvent(FirstOpenEvent); });
  }
  Save();
  Setting();
  isInitialized_ = true;
}

void GameManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void GameManager::Save() {
  if (progressInMemory_) return;
  if (_dataManager->SaveSaveData(_saveData)) ++saveWrites_;
}

void GameManager::ResetSave() {
  // The cleared record, then the same record again.
  if (_dataManager->ClearSaveData(_saveData)) ++saveWrites_;
  if (_dataManager->SaveSaveData(_saveData)) ++saveWrites_;
}

void GameManager::Setting() {
  auto& e = engine();
  e.device().setTargetFrameRate(60);
  e.audio().PlayBgm(_gameData->bgm, 1.0f, 0.0f, 1.0f, true, false);
  const float volume = _saveData.IsSoundEnabled() ? 0.3f : 0.0f;
  e.audio().SetBgmBaseVolume(volume);
  e.audio().SetSeBaseVolume(volume);
}

}  // namespace TrovikEditor
