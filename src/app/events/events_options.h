// The command line of trovik-events.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trovik::events {

struct EventsOptions {
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> svgFile;
};

// The options, or nothing with `error` set (bad arguments) or `help` set
// (--help was asked for).
std::optional<EventsOptions> ParseEventsOptions(int argc, char** argv, std::string& error, std::string& help);

}  // namespace trovik::events
