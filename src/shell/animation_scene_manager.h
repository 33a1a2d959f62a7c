// The controller of a cutscene scene, on the node that carries the scene's
// timeline player: cutscene sound level, the skip button, the save when the
// timeline stops, and the way out of the scene. Each cutscene derives its own
// controller with its watched flag, skip rule and target.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "shell/scene_id.h"

namespace trovik {
class TimelinePlayer;
}

namespace TrovikEditor {

class SaveData;
struct LocalizeResource;

class AnimationSceneManager : public trovik::Component {
 public:
  // The button that leaves the cutscene.
  trovik::Ref<trovik::Node> skipButton;

  // Runs the start step once the game manager has finished its start-up
  // (at once in the game's own flow; a run that opens a cutscene directly
  // waits a frame or two, holding the timeline back until then).
  void Start() override;
  // Gives the player the caption language and font before it starts.
  void Awake() override;

  // The start step: sound level of the cutscene's own audio, the stop
  // subscription and the skip button (shown from the start exactly when
  // SkipCondition holds). Subclasses that add steps call it from theirs.
  virtual void StartStep();

  // When the timeline stops: save, then show the skip button. Subclasses set
  // their flag first and then call this.
  virtual void OnEventEnd(trovik::TimelinePlayer& director);
  virtual bool SkipCondition() = 0;

  // Leaves for a scene, through the loading screen only when it is the stage scene.
  void ChangeScene(SceneID sceneID);

 protected:
  // The progress record, or null (with an error line) when there is no game manager.
  static SaveData* SaveRecord();
  static void SaveProgress();
  trovik::TimelinePlayer* Player() const;
  static bool GameReady();
  // The current language's resource, or null before the game's start-up has run.
  static const LocalizeResource* LanguageResource();
  // Writes a localised text and its font into a label node (nothing when unset).
  static void SetLabelText(const trovik::Ref<trovik::Node>& label, const std::string& text,
                           const trovik::FontHandle& font);

 private:
  void HandLanguageToPlayer();
  trovik::Routine StartWhenReady();
  bool heldAutoPlay_ = false;  // the timeline's own start, held back until the start step
};

}  // namespace TrovikEditor
