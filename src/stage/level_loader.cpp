/*
 * Finds a stage record by index or by name and returns null when there is none to play. The index
 * form hands out the already decoded record that the game data holds. The name form turns the name
 * into a content path, then reads and decodes that file on every call.
 */
#include "stage/level_loader.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/game_manager.h"
#include "stage/level_data_json.h"

namespace TrovikEditor {

std::shared_ptr<const LevelData> LevelLoader::Load(int stageNumber) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) {
    trovik::debug::LogWarning(fmt::format("Stage index {}: there is no game data to read stages from", stageNumber));
    return nullptr;
  }
  const auto& list = gm->GetGameData().levelDatas;
  // With 3 stages, 0 to 2 pass while -1 and 3 are refused.
  if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= list.size()) {
    trovik::debug::LogWarning(
        fmt::format("Stage index {} is not in the stage list ({} stages)", stageNumber, list.size()));
    return nullptr;
  }
  const auto& level = list[static_cast<size_t>(stageNumber)];
  // A record refused at launch keeps its place in the list as an empty entry.
  if (!level) trovik::debug::LogWarning(fmt::format("Stage index {} has no playable record", stageNumber));
  return level;
}

std::string LevelLoader::ContentPathOf(const std::string& path) {
  if (path.empty()) return {};
  std::string full = std::string(FolderPath) + path;
  constexpr std::string_view kExtension = ".json";
  // "Stage 01" and "Stage 01.json" both give "LevelDatas/Stage 01.json". The test is
  // case-sensitive, so "a.JSON" becomes "a.JSON.json".
  if (!std::string_view(full).ends_with(kExtension)) full += kExtension;
  // No "..", empty segment (a leading "/"), backslash or drive letter: the name
  // cannot reach outside the folder.
  if (!trovik::ResourceStore::IsSafePath(full)) return {};
  return full;
}

std::shared_ptr<const LevelData> LevelLoader::Load(const std::string& path) {
  trovik::Engine* engine = trovik::Engine::Current();
  if (!engine) return nullptr;
  const std::string contentPath = ContentPathOf(path);
  if (contentPath.empty()) {
    trovik::debug::LogWarning(fmt::format("Stage name \"{}\" does not name a record under {}", path, FolderPath));
    return nullptr;
  }
  auto level = LoadLevelDataRecord(engine->resources(), contentPath);
  if (!level) return nullptr;
  // Each call makes a new record. PlayRecordOf compares pointers, so two loads of one name count
  // as different records there.
  return std::make_shared<const LevelData>(std::move(*level));
}

}  // namespace TrovikEditor
