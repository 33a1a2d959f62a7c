// What the two endings with a review question share: the review panel, filled
// with the current language's texts when the timeline stops, and its button
// that opens this game's store page.
#pragma once

#include <string>

#include "shell/animation_scene_manager.h"

namespace TrovikEditor {

struct LocalizeResource;

class ReviewEndingSceneManager : public AnimationSceneManager {
 public:
  static constexpr const char* kStorePageKey = "reviewStorePage";

  trovik::Ref<trovik::Node> reviewPanel;
  trovik::Ref<trovik::Node> reviewText;
  trovik::Ref<trovik::Node> reviewYesText;
  trovik::Ref<trovik::Node> reviewNoText;

  // Endings are never skipped before their end, not even on a later viewing.
  bool SkipCondition() override { return false; }
  // Opens this game's page in the platform's application store.
  void RequestReview();
  // On to the stage at LevelManager::LevelNumber through the loading screen.
  void ChangeScene();

 protected:
  // Fills the panel's labels (question from `question`, answers and font from
  // the language resource) and shows it.
  void ShowReviewPanel(std::string LocalizeResource::*question);
};

}  // namespace TrovikEditor
