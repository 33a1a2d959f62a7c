#include "app/runner/runner_session.h"

namespace trovik::runner {

void AddShellCommands(CommandTable& table) { (void)table; }

}  // namespace trovik::runner
