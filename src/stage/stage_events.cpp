// Event kinds that act on the presentation, the protagonist and the stage as
// a whole: stage end, delay, sound, fades, protagonist state, connected stages.
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "stage/event_effects.h"
#include "stage/player_object.h"

namespace TrovikEditor::EventEffects {

// Like the other functions here, it reads slot 0 of one resource list and does nothing when that
// list is empty: without a picture slot the stage does not end.
void GameClear(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._spriteResources.empty()) return;
  levelManager.GameClear(step._spriteResources[0]);
}

void GameOver(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._spriteResources.empty()) return;
  levelManager.GameOver(step._spriteResources[0]);
}

// Does not wait itself: it writes the time into the caller's variable, which keeps its value when
// the step has no number.
void Delay(const EventResourceContainer& step, float& delay) {
  if (step._floatResources.empty()) return;
  delay = step._floatResources[0];
}

void PlaySound(const EventResourceContainer& step, LevelManager& levelManager) {
  // Only a missing slot is caught here; an empty clip in slot 0 is still passed to PlaySe.
  if (step._clipResources.empty()) return;
  levelManager.engine().audio().PlaySe(step._clipResources[0], 1, 0, 1, false, nullptr);
}

void FadeIn(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._floatResources.empty()) return;
  levelManager.FadeIn(step._floatResources[0]);
}

void FadeOut(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._floatResources.empty()) return;
  levelManager.FadeOut(step._floatResources[0]);
}

void ChangeStage(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._stringResources.empty()) return;
  // A false result only adds the error line; nothing else is done about it here.
  if (!levelManager.NextConnectStage(step._stringResources[0]))
    trovik::debug::LogError("指定したステージが存在しません");
}

void ChangePlayerState(const EventResourceContainer& step, LevelManager& levelManager) {
  if (step._intResources.empty()) return;
  // Skipped without a line when there is no protagonist. With two states, a step asking for 5
  // leaves the picture as it is, yet State() then returns 5.
  if (PlayerObject* player = levelManager.Player()) player->ChangeState(step._intResources[0]);
}

}  // namespace TrovikEditor::EventEffects
