// The ending after the stage numbered 30, closing with a review question.
#pragma once

#include "shell/ending_review_scene_manager.h"

namespace TrovikEditor {

class EndingSceneManager : public ReviewEndingSceneManager {
 public:
  // The review panel with review1Text, then the watched flag, then the save.
  void OnEventEnd(trovik::TimelinePlayer& director) override;
};

}  // namespace TrovikEditor
