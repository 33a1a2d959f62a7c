/*
 * Closes the second ending: its review question goes up, its watched flag is set, and the base
 * class finishes.
 */
#include "shell/ending_scene2_manager.h"

#include "shell/localize_resource.h"
#include "shell/save_data.h"

namespace TrovikEditor {

void EndingScene2Manager::OnEventEnd(trovik::TimelinePlayer& director) {
  ShowReviewPanel(&LocalizeResource::review2Text);
  // Set before the base call, so the save made there includes it.
  if (SaveData* save = SaveRecord()) save->IsEndingWatch2(true);
  AnimationSceneManager::OnEventEnd(director);
}

}  // namespace TrovikEditor
