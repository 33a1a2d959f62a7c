#include "shell/data_manager.h"

#include <fmt/format.h>

#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/file_aside.h"
#include "engine/file_read.h"
#include "engine/log.h"

namespace TrovikEditor {

DataManager::DataManager(trovik::Engine& engine, const std::string& path)
    : engine_(engine), saveDataPath_(engine.device().persistentDataPath() / path) {}

// A full disk or a read-only directory usually stays so for a while, and saves
// come at every stage clear: the first failure is an error line, the ones after
// it are counted and reported with the next save that succeeds.
bool DataManager::SaveSaveData(const SaveData& data) {
  if (savingBlocked_) return false;  // the load said why, once
  std::string error;
  if (!trovik::WriteFileAtomically(saveDataPath_, data.ToJson(), &error)) {
    if (failedSaves_++ == 0)
      trovik::debug::LogError(fmt::format("Progress could not be saved to {}: {}; the game goes on with the progress "
                                          "in memory, and further failed saves are not reported until one succeeds",
                                          saveDataPath_.string(), error));
    return false;
  }
  if (failedSaves_ > 0) {
    trovik::debug::Log(
        fmt::format("Progress saved to {} again, after {} failed saves", saveDataPath_.string(), failedSaves_));
    failedSaves_ = 0;
  }
  return true;
}

void DataManager::LoadSaveData(SaveData& data) {
  data = SaveData{};
  if (const int removed = trovik::RemoveStaleTemporaryFiles(saveDataPath_); removed > 0)
    trovik::debug::Log(fmt::format("Removed {} temporary progress files left by interrupted saves", removed));
  const trovik::FileRead file = trovik::ReadRegularFile(saveDataPath_);
  switch (file.outcome) {
    case trovik::FileRead::Outcome::Missing:
      return;
    case trovik::FileRead::Outcome::NotRegular:
    case trovik::FileRead::Outcome::Unreadable:
      KeepUnreadableFile(file.why);
      return;
    case trovik::FileRead::Outcome::Read:
      break;
  }
  std::string why;
  auto loaded = SaveData::FromJson(file.text, &why);
  if (!loaded) {
    KeepUnreadableFile(why);
    return;
  }
  data = *loaded;
}

// The old file is renamed, never deleted nor written over, so a player's
// progress can still be recovered by hand; the next save writes a fresh file in
// its place. When it cannot be moved it stays, and nothing is saved over it.
void DataManager::KeepUnreadableFile(const std::string& why) {
  constexpr int kKeptCopies = 999;
  const trovik::FileAside aside = trovik::KeepFileAside(
      saveDataPath_, [](int n) { return n == 1 ? std::string(".unreadable") : fmt::format(".unreadable-{}", n); },
      kKeptCopies);
  const std::string name = saveDataPath_.string();
  switch (aside.outcome) {
    case trovik::FileAside::Outcome::Kept:
      trovik::debug::LogError(fmt::format("Progress file {} is unreadable ({}); kept as {}, starting with fresh progress",
                                          name, why, aside.keptAs.filename().string()));
      return;
    case trovik::FileAside::Outcome::NoFreeName:
      savingBlocked_ = true;
      trovik::debug::LogError(fmt::format(
          "Progress file {} is unreadable ({}) and could not be set aside: {} kept copies exist already "
          "({}.unreadable to {}.unreadable-{}); it is left in place, starting with fresh progress "
          "that this run does not save",
          name, why, kKeptCopies, saveDataPath_.filename().string(), saveDataPath_.filename().string(), kKeptCopies));
      return;
    case trovik::FileAside::Outcome::Failed:
      savingBlocked_ = true;
      trovik::debug::LogError(fmt::format("Progress file {} is unreadable ({}) and could not be set aside: {}; "
                                          "it is left in place, starting with fresh progress that this run does not save",
                                          name, why, aside.error));
      return;
  }
}

bool DataManager::ClearSaveData(SaveData& data) {
  engine_.settings().DeleteAll();
  engine_.settings().Save();
  data.Clear();
  return SaveSaveData(data);
}

void DataManager::LoadGameData(std::shared_ptr<const GameData>& gameResource) {
  gameResource = GameData::Load(engine_.resources(), std::string(_gameResourcePath) + ".json");
}

void DataManager::LoadPlayerData(std::unique_ptr<PlayerProfileData>& playerProfileData) {
  playerProfileData = std::make_unique<PlayerProfileData>(engine_.device().systemLanguage());
}

}  // namespace TrovikEditor
