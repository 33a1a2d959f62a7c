/*
 * Runs the final ending's panel: the texts are filled at the start step, while the panel itself is
 * opened only when the timeline ends. That same moment records the one-time unlock flag in the
 * save record. The remaining methods are button handlers that open outside pages, start the review
 * routine, report a click or leave for another scene.
 */
#include "shell/ending_scene_manager3.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/progression_analytics_sdk.h"
#include "play/mobile_ads_manager_adapter.h"
#include "play/native_review.h"
#include "shell/localize_resource.h"
#include "shell/outside_links.h"
#include "shell/random_stage_manager.h"
#include "shell/save_data.h"

namespace TrovikEditor {

void EndingSceneManager3::StartStep() {
  AnimationSceneManager::StartStep();
  const LocalizeResource* resource = LanguageResource();
  // With no language resource both labels keep the text they already have.
  if (!resource) return;
  SetLabelText(_toQuellinText, resource->toQuellinText, resource->font);
  SetLabelText(_lastReviewText, resource->lastReviewText, resource->font);
}

void EndingSceneManager3::OnEventEnd(trovik::TimelinePlayer& director) {
  if (trovik::Node* panel = appPanel.get()) panel->SetActive(true);
  else trovik::debug::LogError("EndingSceneManager3: appPanel is not set");
  AnimationSceneManager::OnEventEnd(director);
  SaveData* save = SaveRecord();
  if (!save) return;
  // On a later viewing the flag is already set, so this returns without a second write.
  if (save->IsQuellinConnect()) {
    trovik::debug::Log("QuellinConnectセーブ済み");
    return;
  }
  // The base call above has already saved, so a flag set here needs its own SaveProgress to reach
  // the file.
  save->IsQuellinConnect(true);
  SaveProgress();
  trovik::debug::Log("QuellinConnectセーブ");
}

void EndingSceneManager3::TapHpBtn() { OpenOutsideLink(engine(), kStudioWebPageKey); }

void EndingSceneManager3::TapFollowBtn() { OpenOutsideLink(engine(), kFollowPageKey); }

void EndingSceneManager3::OpenStore() { OpenGooglePlay(); }

void EndingSceneManager3::OpenGooglePlay() { OpenOutsideLink(engine(), kSiblingGooglePlayKey); }

void EndingSceneManager3::OpenAppleStore() { OpenOutsideLink(engine(), kSiblingAppleStoreKey); }

void EndingSceneManager3::OpenReview() { StartRoutine(RunNativeReview(engine())); }

void EndingSceneManager3::OnButtonClicked() {
  // Straight to the progression-analytics SDK, not through the analytics facade.
  if (auto* sdk = engine().service<trovik::platform::ProgressionAnalyticsSdk>()) sdk->NewDesignEvent(kButtonClickEvent);
}

void EndingSceneManager3::GameExit() {
  // The ad is hidden first, before the change to stage select begins.
  MobileAdsManagerAdapter::HideMRec();
  AnimationSceneManager::ChangeScene(SceneID::Select);
}

void EndingSceneManager3::TapRandomButton() {
  if (RandomStageManager* random = RandomStageManager::Instance()) random->StartRandomButton();
  else trovik::debug::LogError("EndingSceneManager3: there is no random-stage manager");
}

void EndingSceneManager3::ChangeScene() { AnimationSceneManager::ChangeScene(SceneID::Game); }

}  // namespace TrovikEditor
