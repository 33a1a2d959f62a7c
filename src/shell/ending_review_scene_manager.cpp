/*
 * Fills the review panel with the question a derived ending names, opens it, and holds the
 * handlers that lead to the store page and the game scene.
 */
#include "shell/ending_review_scene_manager.h"

#include "engine/log.h"
#include "shell/localize_resource.h"
#include "shell/outside_links.h"

namespace TrovikEditor {

void ReviewEndingSceneManager::ShowReviewPanel(std::string LocalizeResource::*question) {
  const LocalizeResource* resource = LanguageResource();
  // Without a language resource the labels keep the text they had, and the panel still opens.
  if (resource) {
    SetLabelText(reviewText, resource->*question, resource->font);
    SetLabelText(reviewYesText, resource->reviewYesText, resource->font);
    SetLabelText(reviewNoText, resource->reviewNoText, resource->font);
  } else {
    trovik::debug::LogError("ReviewEndingSceneManager: no language resource for the review panel");
  }
  if (trovik::Node* panel = reviewPanel.get()) panel->SetActive(true);
  else trovik::debug::LogError("ReviewEndingSceneManager: reviewPanel is not set");
}

void ReviewEndingSceneManager::RequestReview() { OpenOutsideLink(engine(), kStorePageKey); }

void ReviewEndingSceneManager::ChangeScene() { AnimationSceneManager::ChangeScene(SceneID::Game); }

}  // namespace TrovikEditor
