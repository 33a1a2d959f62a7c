#include "shell/game_data.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/log.h"
#include "stage/level_data_json.h"

namespace TrovikEditor {

const LocalizeResource* GameData::GetLocalizeResource(LocalizeTarget target) const {
  auto find = [&](LocalizeTarget t) -> const LocalizeResource* {
    for (const auto& r : localizeResources)
      if (r.localizeTarget == t) return &r;
    return nullptr;
  };
  if (const auto* r = find(target)) return r;
  return find(LocalizeTarget::日本);
}

namespace {

void Fail(const std::string& path, const std::string& field, const std::string& what) {
  trovik::debug::LogError(fmt::format("Game data \"{}\": {}: {}", path, field, what));
}

// A list of content paths; a wrong entry is reported and skipped.
std::vector<std::string> PathList(const nlohmann::json& j, const std::string& path, const char* key) {
  std::vector<std::string> out;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) {
    Fail(path, key, "expected a list of resource paths");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& e = (*it)[i];
    if (e.is_string() && !e.get<std::string>().empty())
      out.push_back(e.get<std::string>());
    else
      Fail(path, fmt::format("{}[{}]", key, i), "expected a resource path");
  }
  return out;
}

trovik::AudioClipHandle Clip(trovik::ResourceStore& store, const nlohmann::json& j, const std::string& path,
                             const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  if (!it->is_string()) {
    Fail(path, key, "expected a sound path");
    return nullptr;
  }
  return store.LoadAudioClip(it->get<std::string>());
}

// An optional whole number: absent or null keeps `value`; anything else that
// is not a 32-bit integer is reported and keeps it too.
void Number(const nlohmann::json& j, const std::string& path, const char* key, int& value) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) {
    value = static_cast<int>(it->get<std::uint64_t>());
  } else if (it->is_number_integer() && !it->is_number_unsigned() && it->get<std::int64_t>() >= lo &&
             it->get<std::int64_t>() <= hi) {
    value = static_cast<int>(it->get<std::int64_t>());
  } else {
    Fail(path, key, fmt::format("expected a whole number; {} stays", value));
  }
}

}  // namespace

std::shared_ptr<const GameData> GameData::Load(trovik::ResourceStore& store, const std::string& path) {
  auto data = std::make_shared<GameData>();
  auto record = store.LoadRecord(path);
  if (!record) return data;
  const auto& j = record->json;
  if (!j.is_object()) {
    Fail(path, "(top level)", "expected a JSON object");
    return data;
  }
  data->itemSound = Clip(store, j, path, "itemSound");
  data->bgm = Clip(store, j, path, "bgm");
  for (const auto& p : PathList(j, path, "localizeResources"))
    if (auto r = LoadLocalizeResource(store, p)) data->localizeResources.push_back(std::move(*r));
  // Every stage is read and checked now, so an authoring error shows at launch
  // with the file and field that cause it, not in the middle of play.
  // A path listed more than once is read once: its entries share one decoded
  // record (records are not changed once loaded), and a broken one is reported once.
  data->levelDataPaths = PathList(j, path, "levelDatas");
  data->levelDatas.reserve(data->levelDataPaths.size());
  std::unordered_map<std::string, std::shared_ptr<const LevelData>> decoded;
  for (const auto& p : data->levelDataPaths) {
    auto [it, first] = decoded.try_emplace(p);
    if (first) {
      auto level = LoadLevelDataRecord(store, p);
      if (level) it->second = std::make_shared<const LevelData>(std::move(*level));
    }
    data->levelDatas.push_back(it->second);
  }
  Number(j, path, "endingStage", data->endingStage);
  Number(j, path, "ending2Stage", data->ending2Stage);
  Number(j, path, "finalEndingStage", data->finalEndingStage);
  Number(j, path, "lastStageOpeningIndex", data->lastStageOpeningIndex);
  Number(j, path, "lastStageOpening2Index", data->lastStageOpening2Index);
  Number(j, path, "selectLastStageOpeningIndex", data->selectLastStageOpeningIndex);
  Number(j, path, "selectLastStageOpening2Index", data->selectLastStageOpening2Index);
  return data;
}

}  // namespace TrovikEditor
