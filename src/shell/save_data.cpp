#include "shell/save_data.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace TrovikEditor {

void SaveData::Clear() {
  *this = SaveData{};
  _random = 1;
}

std::string SaveData::ToJson() const {
  auto b = [](bool v) { return v ? "true" : "false"; };
  return fmt::format(
      "{{\"_isFirstTime\":{},\"_isOpeningWatch\":{},\"_isEndingWatch\":{},\"_isEndingWatch2\":{},"
      "\"_isLastStageWatch\":{},\"_isLastStageWatch2\":{},\"_isTutorialWatch\":{},\"_isSoundEnabled\":{},"
      "\"_isQuellinConnect\":{},\"_progress\":{},\"_random\":{}}}",
      b(_isFirstTime), b(_isOpeningWatch), b(_isEndingWatch), b(_isEndingWatch2), b(_isLastStageWatch),
      b(_isLastStageWatch2), b(_isTutorialWatch), b(_isSoundEnabled), b(_isQuellinConnect), _progress, _random);
}

std::optional<SaveData> SaveData::FromJson(const std::string& text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  SaveData d;
  auto flag = [&](const char* key, bool& field) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) field = it->get<bool>();
  };
  auto number = [&](const char* key, std::int32_t& field) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return;
    const auto v = it->get<std::int64_t>();
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
      field = static_cast<std::int32_t>(v);
  };
  flag("_isFirstTime", d._isFirstTime);
  flag("_isOpeningWatch", d._isOpeningWatch);
  flag("_isEndingWatch", d._isEndingWatch);
  flag("_isEndingWatch2", d._isEndingWatch2);
  flag("_isLastStageWatch", d._isLastStageWatch);
  flag("_isLastStageWatch2", d._isLastStageWatch2);
  flag("_isTutorialWatch", d._isTutorialWatch);
  flag("_isSoundEnabled", d._isSoundEnabled);
  flag("_isQuellinConnect", d._isQuellinConnect);
  number("_progress", d._progress);
  number("_random", d._random);
  return d;
}

}  // namespace TrovikEditor
