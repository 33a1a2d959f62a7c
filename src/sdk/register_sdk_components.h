// Registers the sdk subsystem's component types (and their authored fields
// and button handlers) so that scene files can name them.
#pragma once

namespace trovik {
class ComponentRegistry;
}

namespace Veltmor::SDKManagement::Runtime {

void RegisterSdkComponents(trovik::ComponentRegistry& registry);

}  // namespace Veltmor::SDKManagement::Runtime
