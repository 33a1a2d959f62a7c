#include "stage/register_stage_components.h"

#include "engine/component_registry.h"
#include "stage/item_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

// The stage builder creates these in code; registering them lets the runner's
// and the debugger's descriptions name them.
void RegisterStageComponents(trovik::ComponentRegistry& registry) {
  registry.Register<StageObject>("StageObject");
  registry.Register<ItemObject>("ItemObject");
  registry.Register<PlayerObject>("PlayerObject");
}

}  // namespace TrovikEditor
