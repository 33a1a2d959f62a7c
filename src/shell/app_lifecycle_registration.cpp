#include "engine/component_registry.h"
#include "shell/register_shell_components.h"

namespace TrovikEditor {

void RegisterAppLifecycleComponents(trovik::ComponentRegistry& registry) { (void)registry; }

}  // namespace TrovikEditor
