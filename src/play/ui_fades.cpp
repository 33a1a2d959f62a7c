// Fades: each frame the fade panel's alpha follows a countdown over the duration.
#include "engine/engine.h"
#include "engine/log.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

trovik::Routine UIHandler::FadeOut(float time) { return Fade(time, true); }
trovik::Routine UIHandler::FadeIn(float time) { return Fade(time, false); }

trovik::Routine UIHandler::Fade(float time, bool toOpaque) {
  // The routine may be owned by another component (the stage controller), so
  // this handler and the panel are re-checked after every wait.
  trovik::Ref<UIHandler> self = ref<UIHandler>();
  trovik::Ref<trovik::Node> panel = _fadePanel;
  if (!panel) {
    trovik::debug::LogError("UIHandler: _fadePanel is not set");
    co_return;
  }
  float timer = time;
  while (timer >= 0) {
    trovik::Node* node = panel.get();
    if (!self || !node) co_return;
    timer -= self->engine().deltaTime();
    // A zero duration ends in this one step: the panel is set fully clear or opaque.
    const float remaining = time > 0 ? timer / time : 0.0f;
    trovik::Image& image = node->EnsureImage();
    image.color.a = toOpaque ? 1 - remaining : remaining;
    co_await trovik::NextFrame{};
  }
}

}  // namespace TrovikEditor
