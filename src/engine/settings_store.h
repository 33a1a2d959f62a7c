// The player-preferences store: small named ints, floats and strings kept in
// one JSON file in the app's private data directory.
//
// Values live in memory; Save writes the whole file atomically, and only when
// something changed since the last load or save. Reading a key as a type other
// than the one it was set with yields the caller's default.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace trovik {

class SettingsStore {
 public:
  // Loads `file` now. A missing file is an empty store. A file that cannot be
  // read or parsed, or is not a regular file, is renamed beside itself
  // ("settings.json.corrupt-1", ...) so that no save overwrites it, reported
  // with one error line, and the store starts empty; when it cannot be moved it
  // stays, and Save writes nothing over it (returns false). Temporary files
  // that interrupted saves left are removed first.
  explicit SettingsStore(std::filesystem::path file);

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  void SetString(std::string_view key, std::string value);
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store to its file when it changed. Returns false when the file
  // could not be written (an error line for the first of a run of failures);
  // the changes stay pending.
  bool Save();

  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void Set(std::string_view key, Value value);
  void Load();
  void SetAside(const std::string& why);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool changed_ = false;
  bool savingBlocked_ = false;
  int failedSaves_ = 0;
};

}  // namespace trovik
