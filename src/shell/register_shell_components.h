// Registers the shell subsystem's component types (and their authored fields
// and button handlers) so that scene files can name them.
#pragma once

namespace trovik {
class ComponentRegistry;
}

namespace TrovikEditor {

void RegisterShellComponents(trovik::ComponentRegistry& registry);

// Each screen of the shell registers its own types.
void RegisterStageSelectComponents(trovik::ComponentRegistry& registry);
void RegisterCutsceneComponents(trovik::ComponentRegistry& registry);
void RegisterAppLifecycleComponents(trovik::ComponentRegistry& registry);

}  // namespace TrovikEditor
