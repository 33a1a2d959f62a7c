/*
 * Prepares a cutscene's timeline along one of two paths, depending on whether the game manager is
 * initialised. If it is, Awake hands the player its language and font and Start runs the start
 * step at once. Otherwise Awake switches off the timeline's automatic start, and a routine waits
 * for the manager, does both jobs and then plays the timeline. The start step also subscribes to
 * the timeline's stop, which leads to a save and to the skip button being shown.
 */
#include "shell/animation_scene_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/timeline_player.h"
#include "shell/game_manager.h"
#include "shell/localize_target.h"
#include "shell/scene_manager.h"

namespace TrovikEditor {

trovik::TimelinePlayer* AnimationSceneManager::Player() const { return node().GetComponent<trovik::TimelinePlayer>(); }

SaveData* AnimationSceneManager::SaveRecord() {
  if (!GameReady()) {
    trovik::debug::LogError("AnimationSceneManager: the game manager is not ready");
    return nullptr;
  }
  return &GameManager::Instance()->GetSaveData();
}

void AnimationSceneManager::SaveProgress() {
  if (GameReady()) GameManager::Instance()->Save();
}

void AnimationSceneManager::SetLabelText(const trovik::Ref<trovik::Node>& label, const std::string& text,
                                         const trovik::FontHandle& font) {
  trovik::Node* node = label.get();
  if (!node) return;
  trovik::TextLabel& t = node->EnsureText();
  t.text = text;
  t.font = font;
}

// An existing instance is not enough: until isInitialized() holds, the helpers here treat the game
// manager as absent.
bool AnimationSceneManager::GameReady() {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->isInitialized();
}

const LocalizeResource* AnimationSceneManager::LanguageResource() {
  return GameReady() ? GameManager::Instance()->GetLocalizeResource() : nullptr;
}

void AnimationSceneManager::HandLanguageToPlayer() {
  trovik::TimelinePlayer* player = Player();
  if (!player || !GameReady()) return;
  const GameManager* gm = GameManager::Instance();
  player->language = LocalizeTargetCode(gm->GetLocalizeTarget());
  // Without a resource the player keeps the font it had, although its language is already set.
  if (const LocalizeResource* resource = gm->GetLocalizeResource()) player->font = resource->font;
}

void AnimationSceneManager::Awake() {
  if (GameReady()) {
    HandLanguageToPlayer();
    return;
  }
  // The scene was opened before the game's start-up ran: the timeline must not
  // play (nor sound) before the start step has set its level.
  if (trovik::TimelinePlayer* player = Player(); player && player->playOnAwake) {
    player->playOnAwake = false;
    heldAutoPlay_ = true;
  }
}

void AnimationSceneManager::Start() {
  if (GameReady()) StartStep();
  else StartRoutine(StartWhenReady());
}

trovik::Routine AnimationSceneManager::StartWhenReady() {
  co_await trovik::WaitUntil{[] { return GameReady(); }};
  HandLanguageToPlayer();
  StartStep();
  // Plays only what Awake held back, so a timeline authored not to start by itself stays stopped.
  // Play comes after StartStep, when volume and stop listener are in place.
  if (trovik::TimelinePlayer* player = Player(); player && heldAutoPlay_) {
    heldAutoPlay_ = false;
    player->playOnAwake = true;
    player->Play();
  }
}

void AnimationSceneManager::StartStep() {
  const SaveData* save = SaveRecord();
  trovik::TimelinePlayer* player = Player();
  if (!player) {
    trovik::debug::LogError("AnimationSceneManager on \"" + node().Path() + "\": no TimelinePlayer on the same node");
  } else {
    // The cutscene's own audio: full level or silent, not the channels' base volume.
    player->volume = (!save || save->IsSoundEnabled()) ? 1.0f : 0.0f;
    // Tied to life() because the lambda holds a bare this. The call is virtual, so a subclass can
    // set its flag before the base saves.
    player->AddStoppedListener(life(), [this](trovik::TimelinePlayer& director) { OnEventEnd(director); });
  }
  // Reached without a player too, so the button follows SkipCondition even when the timeline is
  // missing.
  if (trovik::Node* skip = skipButton.get()) skip->SetActive(SkipCondition());
}

void AnimationSceneManager::OnEventEnd(trovik::TimelinePlayer&) {
  SaveProgress();
  if (trovik::Node* skip = skipButton.get()) skip->SetActive(true);
}

void AnimationSceneManager::ChangeScene(SceneID sceneID) { SceneManager::LoadScene(sceneID, sceneID == SceneID::Game); }

}  // namespace TrovikEditor
