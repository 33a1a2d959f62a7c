// The loading screen: names the stage about to be played (the stage at
// LevelManager::LevelNumber), shows the title logo of the current language,
// plays its sound, stays up for LoadSetting::LoadTime() seconds and then loads
// LoadSetting::NextSceneID() directly.
//
// A LevelNumber that names no playable stage (past the last stage, -1, or a
// record that was refused when the game data loaded) is written as one warning
// line, the stage label is left empty, and the screen leads to stage select
// instead: entering the Game scene with it could only fail.
#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace TrovikEditor {

class LoadSceneManager : public trovik::Component {
 public:
  trovik::Ref<trovik::Node> stageNumber;  // a node with a text label
  trovik::Ref<trovik::Node> titleLogo;    // a node with an image
  trovik::AudioClipHandle loadSound;

  void Start() override;

 private:
  trovik::Routine Run();
};

}  // namespace TrovikEditor
