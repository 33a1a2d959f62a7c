// The application-wide game manager: owns the progress record, the game
// resource and the language profile for the whole run, and applies the frame
// rate and sound settings at start-up.
#pragma once

#include <memory>

#include "engine/component.h"
#include "shell/data_manager.h"
#include "shell/game_data.h"
#include "shell/player_profile_data.h"
#include "shell/save_data.h"

namespace trovik {
class Engine;
}

namespace TrovikEditor {

class GameManager : public trovik::Component {
 public:
  static constexpr const char* DataPath = "SaveData";
  static constexpr const char* FirstOpenEvent = "CommonEvent:FirstOpen";

  // Makes the one persistent game manager; runs before the first scene loads.
  static void Create(trovik::Engine& engine);
  static GameManager* Instance() { return instance_.get(); }

  bool isInitialized() const { return isInitialized_; }

  PlayerProfileData& GetPlayerProfile() { return *_playerData; }
  SaveData& GetSaveData() { return _saveData; }
  const GameData& GetGameData() const { return *_gameData; }
  LocalizeTarget GetLocalizeTarget() const { return _playerData->_target(); }
  // Looked up anew on every access. Null when the game has no resource for the
  // language nor for Japanese.
  const LocalizeResource* GetLocalizeResource() const { return _gameData->GetLocalizeResource(GetLocalizeTarget()); }

  void Save();
  // For a tool that plays stages again and again and reads the record from
  // here (the stage checker): from now on the record stays in memory and
  // Save writes no file.
  void KeepProgressInMemory() { progressInMemory_ = true; }
  // Progress-file writes made by this manager in this run that succeeded (tests
  // and the runner's dump count them); a failed write is not counted.
  int SaveWrites() const { return saveWrites_; }
  // Developer reset: empties the settings store and writes a reset record.
  void ResetSave();

  // The start-up sequence, on the manager's first frame.
  void Start() override;
  void OnDestroy() override;

 private:
  void Setting();

  static inline trovik::Ref<GameManager> instance_;
  bool isInitialized_ = false;
  int saveWrites_ = 0;
  bool progressInMemory_ = false;
  std::unique_ptr<PlayerProfileData> _playerData;
  std::shared_ptr<const GameData> _gameData = std::make_shared<GameData>();
  SaveData _saveData;
  std::unique_ptr<DataManager> _dataManager;
};

}  // namespace TrovikEditor
