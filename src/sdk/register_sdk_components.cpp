#include "sdk/register_sdk_components.h"

#include "engine/component_registry.h"

namespace Veltmor::SDKManagement::Runtime {

void RegisterSdkComponents(trovik::ComponentRegistry& registry) { (void)registry; }

}  // namespace Veltmor::SDKManagement::Runtime
