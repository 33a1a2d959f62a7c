/*
 * Converts the progress record to and from one line of JSON. ToJson writes the members by hand in
 * a fixed order, while FromJson finds them by key, so their order in the text does not matter.
 * Reading fills a fresh record and returns it only if no member was refused, so a caller never
 * gets a half-read one. The key strings appear in both methods and must stay the same in both.
 */
#include "shell/save_data.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace TrovikEditor {

namespace {

// Gives a value only when the number fits without loss: 12 and 12.0 give 12, while 12.5,
// 2147483648 and the string "12" give none.
std::optional<std::int32_t> Int32Of(const nlohmann::json& value) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned comes first because is_number_integer is true for it too. Read as signed 64-bit,
  // 18446744073709551615 would become -1 and pass the range test.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
  } else if (value.is_number_float()) {
    const double v = value.get<double>();
    // The range is tested before the cast, since casting a double outside the target's range is
    // undefined behaviour. Both limits are exact as doubles.
    if (std::isfinite(v) && v == std::trunc(v) && v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
  }
  return std::nullopt;
}

}  // namespace

void SaveData::Clear() {
  *this = SaveData{};
  // Has to follow the assignment, which sets the counter to 0. A cleared record therefore does not
  // compare equal to a newly built one.
  _random = 1;
}

std::string SaveData::ToJson() const {
  auto b = [](bool v) { return v ? "true" : "false"; };
  // Doubled braces print as single ones. The placeholders are filled by position, so the arguments
  // must keep the order of the keys.
  return fmt::format(
      "{{\"_isFirstTime\":{},\"_isOpeningWatch\":{},\"_isEndingWatch\":{},\"_isEndingWatch2\":{},"
      "\"_isLastStageWatch\":{},\"_isLastStageWatch2\":{},\"_isTutorialWatch\":{},\"_isSoundEnabled\":{},"
      "\"_isQuellinConnect\":{},\"_progress\":{},\"_random\":{}}}",
      b(_isFirstTime), b(_isOpeningWatch), b(_isEndingWatch), b(_isEndingWatch2), b(_isLastStageWatch),
      b(_isLastStageWatch2), b(_isTutorialWatch), b(_isSoundEnabled), b(_isQuellinConnect), _progress, _random);
}

std::optional<SaveData> SaveData::FromJson(const std::string& text, std::string* error) {
  trovik::ParsedJson parsed = trovik::ParseJsonText(text);
  if (!parsed.ok() || !parsed.value.is_object()) {
    if (error)
      *error = parsed.ok() ? "not a JSON object" : parsed.error->tooDeep ? parsed.error->detail : "not valid JSON";
    return std::nullopt;
  }
  const nlohmann::json& j = parsed.value;
  SaveData d;
  // A member of the wrong type makes the whole file unreadable rather than
  // falling back to its default: the next save would otherwise overwrite the
  // player's progress with that default and nothing would be kept. A number
  // written as a whole float (12.0) means that integer and is read as it.
  std::string wrong;
  // Keeps only the first refusal, so the error names the first bad member in the order of the
  // calls below, not in the order of the text.
  auto refuse = [&](const char* key, const nlohmann::json& value, const char* expected) {
    if (!wrong.empty()) return;
    // The replace handler substitutes invalid UTF-8, where the default handler would throw while
    // the message is being built.
    std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A text of 41 bytes is cut to 37 plus three dots, 40 in all.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    wrong = fmt::format("member \"{}\" is {}, not {}", key, shown, expected);
  };
  auto flag = [&](const char* key, bool& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
      field = it->get<bool>();
    else
      refuse(key, *it, "true or false");
  };
  auto number = [&](const char* key, std::int32_t& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (const auto v = Int32Of(*it))
      field = *v;
    else
      refuse(key, *it, "a 32-bit integer");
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
  if (!wrong.empty()) {
    if (error) *error = wrong;
    return std::nullopt;
  }
  return d;
}

}  // namespace TrovikEditor
