// The platform's in-app review flow, run as a routine: request, then launch
// with what the request returned. A failed request ends it silently; the
// outcome of the flow is not used. The in-stage review prompt and the last
// ending's review button both run this one routine.
#pragma once

#include "engine/routine.h"

namespace trovik {
class Engine;
}

namespace TrovikEditor {

// The caller starts it as a routine of its own component, so it ends with that
// component; the platform's late answers never reach a dead owner.
trovik::Routine RunNativeReview(trovik::Engine& engine);

}  // namespace TrovikEditor
