#include "engine/settings_store.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/file_aside.h"
#include "engine/file_read.h"
#include "engine/json_text.h"
#include "engine/log.h"

namespace trovik {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The file holds one object per value type, so a value's type survives the
// round trip whatever it looks like ("1" as a string, 1.0 as a float):
//   {"ints": {"k": 1}, "floats": {"k": 0.5}, "strings": {"k": "x"}}
// JSON has no infinities or NaN; those floats are written as the strings below.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) {
    // Beyond the float range the conversion is undefined; no float of ours was that.
    const double v = value.get<double>();
    if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
  }
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "Infinity") return std::numeric_limits<float>::infinity();
  if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::optional<int> IntFromJson(const json& value) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < kMin || n > kMax) return std::nullopt;
    return static_cast<int>(n);
  }
  return std::nullopt;
}

// The same variant as SettingsStore::Value.
using SettingValue = std::variant<int, float, std::string>;
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

std::optional<SettingValue> ValueFromJson(const std::string& group, const json& value) {
  if (group == kInts) {
    if (const auto i = IntFromJson(value)) return *i;
  } else if (group == kFloats) {
    if (const auto f = FloatFromJson(value)) return *f;
  } else if (value.is_string()) {
    return value.get<std::string>();
  }
  return std::nullopt;
}

std::string Serialise(const SettingMap& values) {
  json document = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      document[kInts][key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      document[kFloats][key] = FloatToJson(*f);
    } else {
      document[kStrings][key] = std::get<std::string>(value);
    }
  }
  // Strings are stored as given; bytes that are not UTF-8 are written as U+FFFD
  // rather than failing the save.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Fills `values` from a parsed file. Anything this store would not have written
// counts as corrupt, so a damaged or foreign file is kept aside, not half read.
bool Deserialise(const json& document, SettingMap& values, std::string& why) {
  if (!document.is_object()) {
    why = "not a JSON object";
    return false;
  }
  for (const auto& [group, entries] : document.items()) {
    if (group != kInts && group != kFloats && group != kStrings) {
      why = "unknown section \"" + group + "\"";
      return false;
    }
    if (!entries.is_object()) {
      why = "section \"" + group + "\" is not an object";
      return false;
    }
    for (const auto& [key, value] : entries.items()) {
      const auto setting = ValueFromJson(group, value);
      if (!setting) {
        why = "bad value for \"" + key + "\" in section \"" + group + "\"";
        return false;
      }
      if (!values.emplace(key, *setting).second) {
        why = "key \"" + key + "\" appears in two sections";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::Set(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  changed_ = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed_ = true;
}

void SettingsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  changed_ = true;
}

bool SettingsStore::Save() {
  if (!changed_) return true;
  if (savingBlocked_) return false;  // the load said why, once
  std::string error;
  // As for the progress file: the first failure of a run of them is a line,
  // the next save that works says how many failed.
  if (!WriteFileAtomically(file_, Serialise(values_), &error)) {
    if (failedSaves_++ == 0)
      debug::LogError(fmt::format("Settings could not be saved to {}: {}; further failed saves are not reported "
                                  "until one succeeds",
                                  file_.string(), error));
    return false;
  }
  if (failedSaves_ > 0) {
    debug::Log(fmt::format("Settings saved to {} again, after {} failed saves", file_.string(), failedSaves_));
    failedSaves_ = 0;
  }
  changed_ = false;
  return true;
}

void SettingsStore::Load() {
  RemoveStaleTemporaryFiles(file_);
  const FileRead file = ReadRegularFile(file_);
  if (file.outcome == FileRead::Outcome::Missing) return;
  if (file.outcome != FileRead::Outcome::Read) {
    SetAside(file.why);
    return;
  }
  const std::string& text = file.text;

  const ParsedJson parsed = ParseJsonText(text);
  if (!parsed.ok()) {
    SetAside(parsed.error->tooDeep ? parsed.error->detail : "not valid JSON");
    return;
  }
  const json& document = parsed.value;
  SettingMap loaded;
  std::string why;
  if (!Deserialise(document, loaded, why)) {
    SetAside(why);
    return;
  }
  values_ = std::move(loaded);
}

void SettingsStore::SetAside(const std::string& why) {
  constexpr int kKeptCopies = 999;
  const FileAside aside = KeepFileAside(
      file_, [](int n) { return ".corrupt-" + std::to_string(n); }, kKeptCopies);
  if (aside.outcome == FileAside::Outcome::Kept) {
    debug::LogError(fmt::format("Settings file {} is unusable ({}); kept as {}, starting with empty settings",
                                file_.string(), why, aside.keptAs.string()));
    return;
  }
  // Left in place, so no save may write over it.
  savingBlocked_ = true;
  const std::string reason = aside.outcome == FileAside::Outcome::NoFreeName
                                 ? fmt::format("{} kept copies exist already", kKeptCopies)
                                 : aside.error;
  debug::LogError(fmt::format(
      "Settings file {} is unusable ({}) and could not be set aside ({}); it is left in place, starting with "
      "empty settings that this run does not save",
      file_.string(), why, reason));
}

}  // namespace trovik
