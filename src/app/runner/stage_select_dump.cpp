#include "app/runner/runner_session.h"

namespace trovik::runner {

void AddStageSelectDumpSections(RunnerSession& session) { (void)session; }

}  // namespace trovik::runner
