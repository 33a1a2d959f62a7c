// The title: needs no input. Once the game manager has finished its start-up
// it continues to the opening on a first launch, to the first uncleared stage
// through the loading screen, or to stage select when every stage is cleared.
#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace TrovikEditor {

class TitleSceneManager : public trovik::Component {
 public:
  // Authored; the code leaves them as they are.
  trovik::Ref<trovik::Node> titleLogo;
  trovik::Ref<trovik::Node> versionText;

  void Start() override;

 private:
  trovik::Routine Run();
};

}  // namespace TrovikEditor
