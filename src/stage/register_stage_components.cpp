#include "stage/register_stage_components.h"

#include "engine/component_registry.h"

namespace TrovikEditor {

void RegisterStageComponents(trovik::ComponentRegistry& registry) { (void)registry; }

}  // namespace TrovikEditor
