// The cutscene controllers, their authored fields and the handlers their
// buttons bind to, and the engine's timeline player they drive.
#include "engine/component_registry.h"
#include "engine/timeline_player.h"
#include "shell/animation_scene_manager.h"
#include "shell/ending_scene2_manager.h"
#include "shell/ending_scene_manager.h"
#include "shell/ending_scene_manager3.h"
#include "shell/last_stage_opening2_scene_manager.h"
#include "shell/last_stage_opening_scene_manager.h"
#include "shell/opening_scene_manager.h"
#include "shell/register_shell_components.h"

namespace TrovikEditor {

namespace {

// Registers a controller with what the cutscenes share, the skip button and a ChangeScene handler,
// and returns the builder so that the caller can chain further fields and handlers. T has to
// derive from AnimationSceneManager, which holds skipButton, and to offer a ChangeScene without
// arguments.
template <class T>
trovik::ComponentTypeBuilder<T> RegisterCutscene(trovik::ComponentRegistry& registry, const char* name) {
  auto builder = registry.Register<T>(name);
  // The cast selects the ChangeScene that takes no arguments. The base class has one taking a
  // SceneID, so a bare &T::ChangeScene could be ambiguous or name the wrong signature.
  builder.Field("skipButton", &AnimationSceneManager::skipButton)
      .Handler("ChangeScene", static_cast<void (T::*)()>(&T::ChangeScene));
  return builder;
}

// Adds the review panel, its three texts and the RequestReview handler to the shared set. These
// members are named through ReviewEndingSceneManager, so T must derive from that class as well as
// meet the demands of RegisterCutscene.
template <class T>
void RegisterReviewEnding(trovik::ComponentRegistry& registry, const char* name) {
  RegisterCutscene<T>(registry, name)
      .Field("reviewPanel", &ReviewEndingSceneManager::reviewPanel)
      .Field("reviewText", &ReviewEndingSceneManager::reviewText)
      .Field("reviewYesText", &ReviewEndingSceneManager::reviewYesText)
      .Field("reviewNoText", &ReviewEndingSceneManager::reviewNoText)
      .Handler("RequestReview", &ReviewEndingSceneManager::RequestReview);
}

}  // namespace

void RegisterCutsceneComponents(trovik::ComponentRegistry& registry) {
  trovik::RegisterTimelineComponents(registry);
  RegisterCutscene<OpeningSceneManager>(registry, "OpeningSceneManager");
  RegisterCutscene<LastLevelOpeningSceneManager>(registry, "LastLevelOpeningSceneManager");
  RegisterCutscene<LastLevelOpeningScene2Manager>(registry, "LastLevelOpeningScene2Manager");
  RegisterReviewEnding<EndingSceneManager>(registry, "EndingSceneManager");
  RegisterReviewEnding<EndingScene2Manager>(registry, "EndingScene2Manager");
  // Goes through the plain helper, not the review one, and chains its own panel, texts and button
  // handlers onto the returned builder.
  RegisterCutscene<EndingSceneManager3>(registry, "EndingSceneManager3")
      .Field("appPanel", &EndingSceneManager3::appPanel)
      .Field("_toQuellinText", &EndingSceneManager3::_toQuellinText)
      .Field("_lastReviewText", &EndingSceneManager3::_lastReviewText)
      .Handler("TapHpBtn", &EndingSceneManager3::TapHpBtn)
      .Handler("TapFollowBtn", &EndingSceneManager3::TapFollowBtn)
      .Handler("OpenStore", &EndingSceneManager3::OpenStore)
      .Handler("OpenGooglePlay", &EndingSceneManager3::OpenGooglePlay)
      .Handler("OpenAppleStore", &EndingSceneManager3::OpenAppleStore)
      .Handler("OpenReview", &EndingSceneManager3::OpenReview)
      .Handler("OnButtonClicked", &EndingSceneManager3::OnButtonClicked)
      .Handler("GameExit", &EndingSceneManager3::GameExit)
      .Handler("TapRandomButton", &EndingSceneManager3::TapRandomButton);
}

}  // namespace TrovikEditor
