/*
 * Fills the component registry for play, first with the interface's components, then with
 * LevelManager.
 */
#include "play/register_play_components.h"

#include "engine/component_registry.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

void RegisterPlayComponents(trovik::ComponentRegistry& registry) {
  RegisterUiComponents(registry);
  RegisterLevelManager(registry);
}

}  // namespace TrovikEditor
