// The commands that read the stage's data without playing it.
#pragma once

#include "app/check/check_command.h"

namespace trovik::check {

StageVerdict RunValidate(const CheckContext& context, const StageRef& stage);
StageVerdict RunExplain(const CheckContext& context, const StageRef& stage);

}  // namespace trovik::check
