// Registers the shell subsystem's component types (and their authored fields
// and button handlers) so that scene files can name them.
#pragma once

namespace trovik {
class ComponentRegistry;
}

namespace TrovikEditor {

void RegisterShellComponents(trovik::ComponentRegistry& registry);

}  // namespace TrovikEditor
