// The random-stage mode: an endless run of stages drawn from a fixed range of
// the stage list, unlocked by the final ending. One persistent instance holds
// the mode flag (never saved: every launch starts with the mode off) and the
// draw.
//
// The draw takes indices 2 to 69 except 29 and 30 and the previous pick. A
// stage list shorter than that range gives only indices that exist; when
// nothing is left under those rules the exclusions are eased step by step, so
// a short stage pack never makes the draw spin or pick a missing stage.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/life.h"

namespace trovik {
class ComponentRegistry;
class Engine;
struct Scene;
}  // namespace trovik

namespace TrovikEditor {

class RandomStageManager : public trovik::Component {
 public:
  static constexpr int kFirstIndex = 2;        // inclusive
  static constexpr int kEndIndex = 70;         // exclusive
  static constexpr int kExcludedIndexA = 29;   // the stage after the first ending's cutscene
  static constexpr int kExcludedIndexB = 30;

  // Makes the persistent instance on a root of its own (before any stage starts).
  static void Create(trovik::Engine& engine);
  static RandomStageManager* Instance() { return instance_.get(); }

  bool IsRandomModeActive() const { return isRandomModeActive; }
  // The stage index last drawn by NextStage.
  int LevelNumber() const { return levelNumber_; }
  int LastStage() const { return _lastStage; }

  // RandomModeActivate, then NextStage.
  void StartRandomButton();
  void RandomModeActivate();
  void RandomModeDeactivate();
  // With the mode on: draws a stage and makes it the stage to play. In every
  // case enters the Game scene through the loading screen.
  void NextStage();
  // Draws a stage index and remembers it as the previous pick.
  int GetRandomStage();
  void SetNextStageNumber(int stageNumber) { levelNumber_ = stageNumber; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetIsRandomModeActive(bool value);
  void ReportSceneLoaded(const trovik::Scene& scene);

  static inline trovik::Ref<RandomStageManager> instance_;
  bool isRandomModeActive = false;
  int levelNumber_ = 0;
  int _lastStage = -1;
};

// Registers RandomStageManager with the handlers a scene's buttons may call.
void RegisterRandomStageManager(trovik::ComponentRegistry& registry);

}  // namespace TrovikEditor
