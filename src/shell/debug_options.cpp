/*
 * Reads and changes the saved progress through the game manager, each function giving up with -1
 * or false until that manager is initialised. A new stage number is saved at once.
 */
#include "shell/debug_options.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/game_manager.h"
#include "shell/scene_id.h"
#include "shell/scene_manager.h"

namespace TrovikEditor {

bool DebugOptions::AdsEnabled = true;
bool DebugOptions::TrackingEnabled = true;

std::int32_t DebugOptions::ClearedStage() {
  auto* gm = GameManager::Instance();
  if (!gm || !gm->isInitialized()) return -1;
  return gm->GetSaveData().Progress();
}

bool DebugOptions::SetClearedStage(std::int32_t cleared) {
  auto* gm = GameManager::Instance();
  if (!gm || !gm->isInitialized()) return false;
  const std::int32_t most = static_cast<std::int32_t>(gm->GetGameData().levelCount());
  // With 40 levels, 55 becomes 40 and -3 becomes 0. The inner max keeps the upper bound from
  // dropping below 0, since std::clamp needs ordered bounds.
  cleared = std::clamp<std::int32_t>(cleared, 0, std::max<std::int32_t>(most, 0));
  gm->GetSaveData().SetProgressDebug(cleared);
  gm->Save();
  trovik::debug::Log(fmt::format("Debug: cleared stages set to {}", cleared));
  return true;
}

bool DebugOptions::ResetGame(trovik::Engine& engine) {
  auto* gm = GameManager::Instance();
  if (!gm || !gm->isInitialized()) return false;
  engine.settings().DeleteAll();
  engine.settings().Save();
  gm->ResetSave();
  trovik::debug::Log("Debug: game reset");
  // Requested last, once the settings are emptied and the progress is reset.
  SceneManager::LoadScene(SceneID::Title, false);
  return true;
}

}  // namespace TrovikEditor
