// The commands that search the stage's play on the real engine: solve and prove.
#pragma once

#include "app/check/check_command.h"

namespace trovik::check {

// The shortest way to clear the stage; `script` is the witness.
StageVerdict RunSolve(const CheckContext& context, const StageRef& stage);
// Every reachable state; each dead end with the action that caused it and a script into it.
StageVerdict RunProve(const CheckContext& context, const StageRef& stage);

}  // namespace trovik::check
