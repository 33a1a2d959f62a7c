/*
 * Makes the stage-select components known to the engine's registry, pairing names with the fields
 * and tap handlers of the screen.
 */
#include "engine/component_registry.h"
#include "shell/register_shell_components.h"
#include "shell/stage_select_button.h"
#include "shell/stage_select_manager.h"

namespace TrovikEditor {

// Each string is the name under which a member is reached, so changing one breaks whatever refers
// to it by that name. TapStageButtons is the one handler here that takes an argument, the
// zero-based stage index. The layout field has a structured type with its own FieldCodec, declared
// beside StageSelectLayout. The page numbers, the two flags and UpdateRandomButtonVisibility are
// not registered, so they cannot be set or called by name.
void RegisterStageSelectComponents(trovik::ComponentRegistry& registry) {
  registry.Register<StageSelectManager>("StageSelectManager")
      .Field("turnPageTime", &StageSelectManager::turnPageTime)
      .Field("RightButton", &StageSelectManager::RightButton)
      .Field("LeftButton", &StageSelectManager::LeftButton)
      .Field("stageButtons", &StageSelectManager::stageButtons)
      .Field("gdprButton", &StageSelectManager::gdprButton)
      .Field("randomButton", &StageSelectManager::randomButton)
      .Field("pageText", &StageSelectManager::pageText)
      .Field("layout", &StageSelectManager::layout)
      .Field("soundButton", &StageSelectManager::soundButton)
      .Field("on", &StageSelectManager::on)
      .Field("off", &StageSelectManager::off)
      .Handler("TapLeftButton", &StageSelectManager::TapLeftButton)
      .Handler("TapRightButton", &StageSelectManager::TapRightButton)
      .Handler("TapStageButtons", &StageSelectManager::TapStageButtons)
      .Handler("TapOpeningButton", &StageSelectManager::TapOpeningButton)
      .Handler("TapFollowButton", &StageSelectManager::TapFollowButton)
      .Handler("TapWebPageButton", &StageSelectManager::TapWebPageButton)
      .Handler("TapPolicy", &StageSelectManager::TapPolicy)
      .Handler("TapGDPR", &StageSelectManager::TapGDPR)
      .Handler("TapSoundButton", &StageSelectManager::TapSoundButton)
      .Handler("TapRandomButton", &StageSelectManager::TapRandomButton);
  // Made by the screen at run time; registered so scenes and tools can name it.
  registry.Register<StageSelectButton>("StageSelectButton");
}

}  // namespace TrovikEditor
