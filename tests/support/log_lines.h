// The texts of the debug log's error lines, in order: what tests compare with
// the message a fault must leave (and with nothing, where none may occur).
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

namespace trovik::test {

inline std::vector<std::string> ErrorLines() {
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Get().Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  return errors;
}

}  // namespace trovik::test
