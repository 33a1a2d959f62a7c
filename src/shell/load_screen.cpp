#include "shell/load_screen.h"

#include <string>

namespace TrovikEditor {

void LoadScreen::Start() {
  SetLabel(kLoadingText);
  dotCount = 0;
  StartRoutine(Animate());
}

trovik::Routine LoadScreen::Animate() {
  for (;;) {
    SetLabel(std::string(kLoadingText) + std::string(static_cast<size_t>(dotCount < 0 ? 0 : dotCount), '.'));
    dotCount = dotCount + 1 >= kDotSteps ? 0 : dotCount + 1;
    // A zero or negative step still waits for the next frame.
    co_await trovik::WaitSeconds{dotIncrementTime};
  }
}

void LoadScreen::SetLabel(const std::string& text) {
  if (trovik::Node* label = loadingText.get()) label->EnsureText().text = text;
}

}  // namespace TrovikEditor
