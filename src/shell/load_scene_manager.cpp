#include "shell/load_scene_manager.h"

#include "engine/engine.h"
#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "shell/load_setting.h"
#include "stage/level_data.h"
#include "stage/level_loader.h"

namespace TrovikEditor {

void LoadSceneManager::Start() { StartRoutine(Run()); }

trovik::Routine LoadSceneManager::Run() {
  // A direct start begins here in the frame the game manager starts up in:
  // the stage list and the language are there only once it has.
  const auto gameReady = [] {
    const GameManager* gm = GameManager::Instance();
    return gm != nullptr && gm->isInitialized();
  };
  const bool readyAtStart = gameReady();
  if (!readyAtStart) {
    co_await trovik::WaitUntil{gameReady};
  }
  // The loader writes the one warning line when the index names no playable stage.
  const std::shared_ptr<const LevelData> stage = LevelLoader::Load(LevelManager::LevelNumber);
  auto& e = engine();
  e.audio().PlaySe(loadSound, 1.0f, 0.0f, 1.0f, false, nullptr);
  const GameManager* gm = GameManager::Instance();
  const LocalizeResource* language = gm ? gm->GetLocalizeResource() : nullptr;
  if (trovik::Node* logo = titleLogo.get(); logo && language) logo->EnsureImage().sprite = language->titleLogoImage;
  if (trovik::Node* label = stageNumber.get()) {
    label->EnsureText().text =
        stage ? (language ? language->stageText : std::string()) + std::to_string(stage->_stageNumber)
              : std::string();
  }
  co_await trovik::WaitSeconds{LoadSetting::LoadTime()};
  const SceneID next = stage ? LoadSetting::NextSceneID() : SceneID::Select;
  engine().LoadScene(BuildIndex(next));
}

}  // namespace TrovikEditor
