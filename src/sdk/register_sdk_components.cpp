/*
 * Ties SDKLoadSceneManager to a name string; changing that string breaks scene files that use it.
 */
#include "sdk/register_sdk_components.h"

#include "engine/component_registry.h"
#include "sdk/sdk_load_scene_manager.h"

namespace Veltmor::SDKManagement::Runtime {

void RegisterSdkComponents(trovik::ComponentRegistry& registry) {
  registry.Register<SDKLoadSceneManager>("SDKLoadSceneManager");
}

}  // namespace Veltmor::SDKManagement::Runtime
