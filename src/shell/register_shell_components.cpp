#include "shell/register_shell_components.h"

#include "engine/component_registry.h"
#include "shell/game_manager.h"

namespace TrovikEditor {

void RegisterShellComponents(trovik::ComponentRegistry& registry) { registry.Register<GameManager>("GameManager"); }

}  // namespace TrovikEditor
