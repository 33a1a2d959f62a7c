#include "shell/data_manager.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/atomic_file.h"
#include "engine/engine.h"

namespace TrovikEditor {

namespace fs = std::filesystem;

DataManager::DataManager(trovik::Engine& engine, const std::string& path)
    : engine_(engine), saveDataPath_(engine.device().persistentDataPath() / path) {}

bool DataManager::SaveSaveData(const SaveData& data) {
  std::string error;
  std::error_code ec;
  fs::create_directories(saveDataPath_.parent_path(), ec);
  if (!trovik::WriteFileAtomically(saveDataPath_, data.ToJson(), &error)) {
    trovik::debug::LogError(fmt::format("Progress could not be saved to {}: {}", saveDataPath_.string(), error));
    return false;
  }
  return true;
}

void DataManager::LoadSaveData(SaveData& data) {
  std::error_code ec;
  if (!fs::exists(saveDataPath_, ec)) {
    data = SaveData{};
    return;
  }
  std::ifstream in(saveDataPath_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    KeepUnreadableFile("it could not be read");
    data = SaveData{};
    return;
  }
  std::string why;
  auto loaded = SaveData::FromJson(text.str(), &why);
  if (!loaded) {
    KeepUnreadableFile(why);
    data = SaveData{};
    return;
  }
  data = *loaded;
}

// The old file is renamed, never deleted, so a player's progress can still be
// recovered by hand; the next save writes a fresh file in its place.
void DataManager::KeepUnreadableFile(const std::string& why) {
  std::error_code ec;
  fs::path kept;
  for (int n = 1; n < 1000; ++n) {
    kept = saveDataPath_;
    kept += n == 1 ? ".unreadable" : fmt::format(".unreadable-{}", n);
    if (!fs::exists(kept, ec)) break;
  }
  fs::rename(saveDataPath_, kept, ec);
  if (ec) {
    trovik::debug::LogError(fmt::format("Progress file {} is unreadable ({}) and could not be set aside: {}; "
                                        "starting with fresh progress",
                                        saveDataPath_.string(), why, ec.message()));
    return;
  }
  trovik::debug::LogError(fmt::format("Progress file {} is unreadable ({}); kept as {}, starting with fresh progress",
                                      saveDataPath_.string(), why, kept.filename().string()));
}

void DataManager::ClearSaveData(SaveData& data) {
  engine_.settings().DeleteAll();
  engine_.settings().Save();
  data.Clear();
  SaveSaveData(data);
}

void DataManager::LoadGameData(std::shared_ptr<const GameData>& gameResource) {
  gameResource = GameData::Load(engine_.resources(), std::string(_gameResourcePath) + ".json");
}

void DataManager::LoadPlayerData(std::unique_ptr<PlayerProfileData>& playerProfileData) {
  playerProfileData = std::make_unique<PlayerProfileData>(engine_.device().systemLanguage());
}

}  // namespace TrovikEditor
