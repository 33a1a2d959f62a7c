// Moves the progress record to and from the progress file in the private data
// directory, and loads the game's authored resource.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "shell/game_data.h"
#include "shell/player_profile_data.h"
#include "shell/save_data.h"

namespace trovik {
class Engine;
}

namespace TrovikEditor {

class DataManager {
 public:
  static constexpr const char* _gameResourcePath = "GameData";

  DataManager(trovik::Engine& engine, const std::string& path);

  const std::filesystem::path& _saveDataPath() const { return saveDataPath_; }

  // Writes the whole record; atomically, so a crash mid-save never leaves a
  // half-written file. A failed write is reported (the first of a run of
  // failures) and the record stays in memory; true when the file was written.
  bool SaveSaveData(const SaveData& data);
  // A missing file gives a new record. A file that cannot be read or parsed, has
  // a member of the wrong type or is not a regular file (a named pipe, a
  // directory) also gives a new record; the unreadable file is kept beside it
  // under another name, and when that is impossible it is left in place and
  // this manager saves nothing over it. Temporary files that interrupted saves
  // left are removed first.
  void LoadSaveData(SaveData& data);
  // Empties the key-value settings store, resets the record and writes it.
  bool ClearSaveData(SaveData& data);
  // Loads "GameData.json" from the content roots; an unusable resource leaves an
  // empty one (no stages, no languages) with error lines.
  void LoadGameData(std::shared_ptr<const GameData>& gameResource);
  void LoadPlayerData(std::unique_ptr<PlayerProfileData>& playerProfileData);

 private:
  void KeepUnreadableFile(const std::string& why);

  trovik::Engine& engine_;
  std::filesystem::path saveDataPath_;
  bool savingBlocked_ = false;
  int failedSaves_ = 0;
};

}  // namespace TrovikEditor
