// LevelManager: the pan buttons, the end of a pan and the screen-move lists.
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "shell/game_manager.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

void LevelManager::MoveStage(const std::string& direction) {
  if (_isPlayingEvent) return;
  UIHandler* ui = _uiHandler.get();
  if (!ui || !_stage) {
    // Without the interface or the stage root the pan could never end, and the
    // busy flag would lock the stage for good.
    trovik::debug::LogError("LevelManager: a pan needs the interface (_uiHandler) and the stage root (_stage)");
    return;
  }
  if (GameManager* gm = GameManager::Instance(); gm && !gm->GetSaveData().IsTutorialWatch()) {
    ViewTutorial2();
    gm->GetSaveData().IsTutorialWatch(true);  // written with the next save
  }
  _isPlayingEvent = true;
  StartRoutine(ui->MoveStage([this] { MoveStageEvent(); }, _stage, _stageMoveTime, direction));
}

void LevelManager::MoveStageEvent() {
  _isPlayingEvent = false;
  trovik::Node* stage = _stage.get();
  if (!stage) return;
  // Routines resume before tweens advance in a frame, so the pan's tween may
  // still have its last step to go: finish it, so the screen-move lists see
  // the stage where the pan put it.
  engine().tweens().KillAll(*stage, true);
  // The shown top-level objects as the pan ends; each offers its own list
  // before its children's, and the runner takes only the first that qualifies.
  std::vector<trovik::Ref<StageObject>> shown;
  for (const auto& ref : _objects)
    if (StageObject* o = ref.get(); o && o->activeSelf()) shown.push_back(ref);
  for (const auto& ref : shown)
    if (StageObject* o = ref.get()) o->MoveStage(*stage, o->node().localPosition());
}

}  // namespace TrovikEditor
