// What the loading screen needs from the scene that sent it there: the scene
// to continue to and how long to stay up. Static, so it outlives the scene
// change it describes.
#pragma once

#include "shell/scene_id.h"

namespace TrovikEditor {

class LoadSetting {
 public:
  static SceneID NextSceneID() { return nextSceneID_; }
  static void NextSceneID(SceneID id) { nextSceneID_ = id; }
  static float LoadTime() { return loadTime_; }
  static void LoadTime(float seconds) { loadTime_ = seconds; }

  static void SetLoadSetting(SceneID sceneID, float time) {
    nextSceneID_ = sceneID;
    loadTime_ = time;
  }

 private:
  // Until a scene asks for the loading screen, it would lead back to the title.
  static inline SceneID nextSceneID_ = SceneID::Title;
  static inline float loadTime_ = 1.0f;
};

}  // namespace TrovikEditor
