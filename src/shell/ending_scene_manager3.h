// The final ending: after its timeline a panel promotes the sibling game
// (store pages, review, the studio's pages, back to the stage list, random
// mode), and the first completion unlocks the random-stage mode.
#pragma once

#include "shell/animation_scene_manager.h"

namespace TrovikEditor {

class EndingSceneManager3 : public AnimationSceneManager {
 public:
  static constexpr const char* kStudioWebPageKey = "studioWebPage";
  static constexpr const char* kFollowPageKey = "finalEndingFollowPage";
  static constexpr const char* kSiblingGooglePlayKey = "siblingGooglePlay";
  static constexpr const char* kSiblingAppleStoreKey = "siblingAppleStore";
  static constexpr const char* kButtonClickEvent = "button:click";

  trovik::Ref<trovik::Node> appPanel;
  trovik::Ref<trovik::Node> _toQuellinText;
  trovik::Ref<trovik::Node> _lastReviewText;

  // The base start step, then the panel's texts in the current language.
  void StartStep() override;
  // The panel, the save and skip button, then the sibling-game flag (a second
  // save the first time only).
  void OnEventEnd(trovik::TimelinePlayer& director) override;
  bool SkipCondition() override { return false; }

  // Panel handlers.
  void TapHpBtn();
  void TapFollowBtn();
  void OpenStore();
  void OpenGooglePlay();
  void OpenAppleStore();
  void OpenReview();
  void OnButtonClicked();
  void GameExit();
  void TapRandomButton();
  // On to the stage at LevelManager::LevelNumber through the loading screen.
  void ChangeScene();
};

}  // namespace TrovikEditor
