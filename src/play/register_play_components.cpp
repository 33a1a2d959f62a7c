#include "play/register_play_components.h"

#include "engine/component_registry.h"

namespace TrovikEditor {

void RegisterPlayComponents(trovik::ComponentRegistry& registry) { (void)registry; }

}  // namespace TrovikEditor
