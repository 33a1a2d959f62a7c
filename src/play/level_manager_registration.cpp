// LevelManager's authored fields and the handlers the Game scene's buttons call.
#include "engine/component_registry.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

// Ties text names to LevelManager's members by pointer, so the strings stay as they are when a C++
// member is renamed. A pan needs both _uiHandler and _stage: MoveStage logs an error and returns
// when either is missing.
void RegisterLevelManager(trovik::ComponentRegistry& registry) {
  // Handlers differ in their arguments: MoveStage receives a direction string, while GameRetry,
  // GameExit and NextStage take none. NextStage also calls the other two directly, so a change to
  // either affects it as well.
  registry.Register<LevelManager>("LevelManager")
      .Field("_itemBar", &LevelManager::_itemBar)
      .Field("_uiCanvas", &LevelManager::_uiCanvas)
      .Field("_stage", &LevelManager::_stage)
      .Field("_tutorial1Canvas", &LevelManager::_tutorial1Canvas)
      .Field("_tutorial2Canvas", &LevelManager::_tutorial2Canvas)
      .Field("_uiHandler", &LevelManager::_uiHandler)
      .Field("_stageMoveTime", &LevelManager::_stageMoveTime)
      .Handler("MoveStage", &LevelManager::MoveStage)
      .Handler("CloseWindow", &LevelManager::CloseWindow)
      .Handler("ChangeUIActive", &LevelManager::ChangeUIActive)
      .Handler("TrackingHint", &LevelManager::TrackingHint)
      .Handler("TrackingAnswer", &LevelManager::TrackingAnswer)
      .Handler("GameRetry", &LevelManager::GameRetry)
      .Handler("GameExit", &LevelManager::GameExit)
      .Handler("NextStage", &LevelManager::NextStage)
      .Handler("ViewTutorial1", &LevelManager::ViewTutorial1)
      .Handler("ViewTutorial2", &LevelManager::ViewTutorial2)
      .Handler("ViewPlayer", &LevelManager::ViewPlayer)
      .Handler("HidePlayer", &LevelManager::HidePlayer)
      .Handler("AncharStage", &LevelManager::AncharStage)
      .Handler("FadeIn", &LevelManager::FadeIn)
      .Handler("FadeOut", &LevelManager::FadeOut);
}

}  // namespace TrovikEditor
