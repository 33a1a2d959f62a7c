// Collects the log lines game code writes while it is alive, so that the
// checker can turn the loaders' own error lines into findings.
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

namespace trovik::check {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  void Clear() { lines_.clear(); }

 private:
  int sink_ = 0;
  std::vector<LogLine> lines_;
};

}  // namespace trovik::check
