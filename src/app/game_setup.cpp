/*
 * Assembles the game on an engine in a fixed order, component types first, then the scene source,
 * then the two managers, and leaves loading the first scene to a separate call.
 */
#include "app/game_setup.h"

#include "engine/button.h"
#include "engine/component_registry.h"
#include "engine/file_scene_source.h"
#include "play/register_play_components.h"
#include "sdk/register_sdk_components.h"
#include "shell/game_manager.h"
#include "shell/random_stage_manager.h"
#include "shell/register_shell_components.h"
#include "stage/register_stage_components.h"

namespace trovik::app {

void RegisterGameComponents() {
  // The registry is global, not per engine, so creating a second engine runs these registrations
  // on it again.
  auto& registry = ComponentRegistry::Global();
  TrovikEditor::RegisterStageComponents(registry);
  TrovikEditor::RegisterPlayComponents(registry);
  TrovikEditor::RegisterShellComponents(registry);
  Veltmor::SDKManagement::Runtime::RegisterSdkComponents(registry);
}

std::unique_ptr<Engine> CreateGameEngine(EngineConfig config, EngineServices services) {
  RegisterGameComponents();
  auto engine = std::make_unique<Engine>(std::move(config), std::move(services));
  engine->setSceneSource(std::make_shared<FileSceneSource>(*engine));
  TrovikEditor::GameManager::Create(*engine);
  TrovikEditor::RandomStageManager::Create(*engine);
  return engine;
}

bool StartGame(Engine& engine) {
  // The null check comes first, so an engine without a scene source also gives false.
  if (!engine.sceneSource() || engine.sceneSource()->sceneCount() == 0) return false;
  return engine.LoadSceneNow(0);
}

}  // namespace trovik::app
