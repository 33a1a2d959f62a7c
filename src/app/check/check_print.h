// The two output forms of trovik-check: lines for people, or one JSON object
// per stage per line.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/check/check_command.h"

namespace trovik::check {

// Members: command, stage (the index, or null), file, verdict, states,
// seconds, findings [{severity, file, path, message}], script (null when
// there is none), deadEnds [{action, script}].
nlohmann::json VerdictJson(const StageVerdict& verdict);
std::string FormatJsonLine(const StageVerdict& verdict);  // one line, with its newline

// A heading line, one line per finding and dead end, the script and the text.
std::string FormatHuman(const StageVerdict& verdict);

}  // namespace trovik::check
