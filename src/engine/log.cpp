/*
 * Hands each line to the sinks in the order they were added, then stores it if keeping is on.
 */
#include "engine/log.h"

#include <algorithm>

namespace trovik {

Log& Log::Get() {
  static Log log;
  return log;
}

void Log::Write(LogLevel level, std::string text) {
  LogLine line{level, std::move(text)};
  // A sink must not add or remove sinks during its call, as this loop is walking their vector.
  for (auto& [id, sink] : sinks_) sink(line);
  if (keep_) lines_.push_back(std::move(line));
}

bool Log::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int Log::AddSink(Sink sink) {
  // Ids count up and are not reused after a removal.
  const int id = nextSinkId_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

char LogLevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

}  // namespace trovik
