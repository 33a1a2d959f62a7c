// The one way the game's own screens change scene: at once, or through the
// loading screen, which stays up for `loadTime` seconds and then goes on.
#pragma once

#include "shell/scene_id.h"

namespace TrovikEditor {

class SceneManager {
 public:
  // Seconds the loading screen stays up.
  static inline int loadTime = 1;

  // With `load`, hands `nextScene` and `loadTime` to the loading screen and
  // loads that instead. The load replaces the current scene at the start of the
  // next frame; persistent objects stay. The caller is trusted: nothing is
  // refused here.
  static void LoadScene(SceneID nextScene, bool load);
};

}  // namespace TrovikEditor
