// The debug log: information, warning and error lines, kept in order.
//
// Message texts are part of the game's behaviour (stage authors and tests read
// them), so lines are stored verbatim. Sinks see each line as it is written; the
// headless runner prints them, tests inspect the kept lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace trovik {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  // The process-wide log that game code writes to.
  static Log& Get();

  void Write(LogLevel level, std::string text);
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

  const std::vector<LogLine>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  bool Contains(LogLevel level, std::string_view text) const;
  // Keeping lines can be turned off for long benchmark runs.
  void SetKeepLines(bool keep) { keep_ = keep; }

  // Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  std::vector<LogLine> lines_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSinkId_ = 1;
  bool keep_ = true;
};

// Shorthands used across the game, in the manner of a debug console.
namespace debug {
inline void Log(std::string text) { trovik::Log::Get().Info(std::move(text)); }
inline void LogWarning(std::string text) { trovik::Log::Get().Warning(std::move(text)); }
inline void LogError(std::string text) { trovik::Log::Get().Error(std::move(text)); }
}  // namespace debug

char LogLevelLetter(LogLevel level);

}  // namespace trovik
