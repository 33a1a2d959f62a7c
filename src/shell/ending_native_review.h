// The platform's in-app review flow, run as a routine: request, then launch
// with what the request returned. A failed request ends it silently; the
// outcome of the flow is not used.
#pragma once

#include "engine/routine.h"

namespace trovik {
class Engine;
}

namespace TrovikEditor {

trovik::Routine RunNativeReview(trovik::Engine& engine);

}  // namespace TrovikEditor
