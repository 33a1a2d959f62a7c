/*
 * Fills the component registry with the shell's types, some here and the rest through the register
 * functions of the separate screens, all on the one registry passed in.
 */
#include "shell/register_shell_components.h"

#include "engine/component_registry.h"
#include "shell/game_manager.h"
#include "shell/load_scene_manager.h"
#include "shell/load_screen.h"
#include "shell/random_stage_manager.h"
#include "shell/title_scene_manager.h"

namespace TrovikEditor {

void RegisterShellComponents(trovik::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  // Each field string is bound to a member by the pointer beside it. The C++ member can be renamed
  // freely, but a changed string no longer matches scene files that use the old one.
  registry.Register<LoadSceneManager>("LoadSceneManager")
      .Field("stageNumber", &LoadSceneManager::stageNumber)
      .Field("titleLogo", &LoadSceneManager::titleLogo)
      .Field("loadSound", &LoadSceneManager::loadSound);
  registry.Register<LoadScreen>("LoadScreen")
      .Field("loadingText", &LoadScreen::loadingText)
      .Field("dotIncrementTime", &LoadScreen::dotIncrementTime)
      .Field("dotCount", &LoadScreen::dotCount);
  registry.Register<TitleSceneManager>("TitleSceneManager")
      .Field("titleLogo", &TitleSceneManager::titleLogo)
      .Field("versionText", &TitleSceneManager::versionText);
  RegisterRandomStageManager(registry);
  RegisterStageSelectComponents(registry);
  RegisterCutsceneComponents(registry);
  RegisterAppLifecycleComponents(registry);
}

}  // namespace TrovikEditor
