// The player's progress record, written whole to the progress file on every save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace TrovikEditor {

class SaveData {
 public:
  bool IsFirstTime() const { return _isFirstTime; }
  void IsFirstTime(bool v) { _isFirstTime = v; }
  bool IsOpeningWatch() const { return _isOpeningWatch; }
  void IsOpeningWatch(bool v) { _isOpeningWatch = v; }
  bool IsEndingWatch() const { return _isEndingWatch; }
  void IsEndingWatch(bool v) { _isEndingWatch = v; }
  bool IsEndingWatch2() const { return _isEndingWatch2; }
  void IsEndingWatch2(bool v) { _isEndingWatch2 = v; }
  bool IsLastLevelWatch() const { return _isLastStageWatch; }
  void IsLastLevelWatch(bool v) { _isLastStageWatch = v; }
  bool IsLastLevelWatch2() const { return _isLastStageWatch2; }
  void IsLastLevelWatch2(bool v) { _isLastStageWatch2 = v; }
  bool IsTutorialWatch() const { return _isTutorialWatch; }
  void IsTutorialWatch(bool v) { _isTutorialWatch = v; }
  bool IsSoundEnabled() const { return _isSoundEnabled; }
  void IsSoundEnabled(bool v) { _isSoundEnabled = v; }
  bool IsQuellinConnect() const { return _isQuellinConnect; }
  void IsQuellinConnect(bool v) { _isQuellinConnect = v; }
  std::int32_t Progress() const { return _progress; }
  // The highest cleared stage never goes down through this setter.
  void Progress(std::int32_t v) {
    if (v > _progress) _progress = v;
  }
  std::int32_t Random() const { return _random; }
  void Random(std::int32_t v) { _random = v; }

  // Developer tools only: writes the progress also downwards.
  void SetProgressDebug(std::int32_t progress) { _progress = progress; }
  // The values of a reset record (note the random counter restarts at 1).
  void Clear();

  // One line, the eleven members in order, no whitespace.
  std::string ToJson() const;
  // A record from progress-file text: the members present replace the
  // defaults, unknown members are ignored. None when the text is not a JSON
  // object or a member has the wrong type (a string, a fraction, a number
  // beyond 32 bits, 1 for a flag; a whole float such as 12.0 reads as 12);
  // `error` then says why.
  static std::optional<SaveData> FromJson(const std::string& text, std::string* error = nullptr);

  friend bool operator==(const SaveData&, const SaveData&) = default;

 private:
  bool _isFirstTime = true;
  bool _isOpeningWatch = false;
  bool _isEndingWatch = false;
  bool _isEndingWatch2 = false;
  bool _isLastStageWatch = false;
  bool _isLastStageWatch2 = false;
  bool _isTutorialWatch = false;
  bool _isSoundEnabled = true;
  bool _isQuellinConnect = false;
  std::int32_t _progress = 0;
  std::int32_t _random = 0;
};

}  // namespace TrovikEditor
