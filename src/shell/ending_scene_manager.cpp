/*
 * Closes the first ending: its review question goes up, its watched flag is set, and the base
 * class finishes.
 */
#include "shell/ending_scene_manager.h"

#include "shell/localize_resource.h"
#include "shell/save_data.h"

namespace TrovikEditor {

void EndingSceneManager::OnEventEnd(trovik::TimelinePlayer& director) {
  ShowReviewPanel(&LocalizeResource::review1Text);
  // Set before the base call, so the save made there includes it.
  if (SaveData* save = SaveRecord()) save->IsEndingWatch(true);
  AnimationSceneManager::OnEventEnd(director);
}

}  // namespace TrovikEditor
