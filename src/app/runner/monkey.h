// The random player: `monkey EVENTS [SEED]` plays EVENTS seeded random moves
// (taps, drags, pans, back, pause and focus changes, waits, scene and stage
// changes) through the runner's own commands, and stops with exit status 3 on
// a fault it sees: an error line no `monkey-allow TEXT` line explains, a stage
// busy for too long, or counts that keep growing.
#pragma once

#include "app/runner/script.h"

namespace trovik::runner {

// The exit status of a run in which the random player found a fault.
inline constexpr int kMonkeyFaultStatus = 3;

// `monkey EVENTS [SEED]` and `monkey-allow TEXT`.
void AddMonkeyCommands(CommandTable& table);

}  // namespace trovik::runner
