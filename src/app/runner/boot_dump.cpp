#include "app/runner/runner_session.h"

namespace trovik::runner {

void AddBootDumpSections(RunnerSession& session) { (void)session; }

}  // namespace trovik::runner
