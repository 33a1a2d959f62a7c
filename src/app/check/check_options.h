// Command line of trovik-check:
//   trovik-check [--content DIR]... COMMAND [--json] [--budget-states N]
//                [--budget-seconds S] [--svg FILE] STAGE...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/check/check_command.h"

namespace trovik::check {

struct CheckOptions {
  const CheckCommand* command = nullptr;
  CheckContext context;
  std::vector<std::string> stages;  // as given: an index, a stage file or content path, a content root, "all"
};

// None on bad arguments (with `error` for standard error) or on --help (with `help`).
std::optional<CheckOptions> ParseCheckOptions(int argc, char** argv, std::string& error, std::string& help);

}  // namespace trovik::check
