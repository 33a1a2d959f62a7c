// The developer options of a development build, as a debug console offers
// them: two switches for ads and tracking (on at start; nothing in play reads
// them), the cleared-stage number read from and written to the saved progress
// directly, and the game reset. Drawn by the app's debug panel.
#pragma once

#include <cstdint>

namespace trovik {
class Engine;
}

namespace TrovikEditor {

class DebugOptions {
 public:
  static bool AdsEnabled;
  static bool TrackingEnabled;

  // The saved progress (cleared stages); -1 before the game manager has started.
  static std::int32_t ClearedStage();
  // Writes the progress as given, downwards too, and saves it; clamped to 0
  // and the number of stages. False before the game manager has started.
  static bool SetClearedStage(std::int32_t cleared);
  // Empties the settings store, resets the progress record (ResetSave) and
  // loads the title scene afresh. The start-up scene is not entered again:
  // the SDKs it started stay as they are for the run.
  static bool ResetGame(trovik::Engine& engine);
};

}  // namespace TrovikEditor
