/*
 * Keeps a log sink registered for the object's lifetime; the sink captures this, so the destructor
 * has to remove it.
 */
#include "app/check/log_capture.h"

namespace trovik::check {

LogCapture::LogCapture() {
  sink_ = Log::Get().AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::Get().RemoveSink(sink_); }

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

}  // namespace trovik::check
