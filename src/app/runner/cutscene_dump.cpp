#include "app/runner/runner_session.h"

namespace trovik::runner {

void AddCutsceneDumpSections(RunnerSession& session) { (void)session; }

}  // namespace trovik::runner
