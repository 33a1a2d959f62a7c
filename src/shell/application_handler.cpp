/*
 * On Awake, makes its node outlast scene loads and subscribes three lambdas, tied to the
 * component's life, that pass platform events on to the static ones.
 */
#include "shell/application_handler.h"

#include "engine/app_events.h"
#include "engine/engine.h"

namespace TrovikEditor {

void ApplicationHandler::Awake() {
  engine().DontDestroyOnLoad(node());
  auto& events = trovik::AppEvents::Get();
  events.AddPauseListener(life(), [](bool paused) { ApplicationPause.Raise(paused); });
  events.AddFocusListener(life(), [](bool focused) { ApplicationFocus.Raise(focused); });
  events.AddQuitListener(life(), [] { ApplicationQuit.Raise(); });
}

}  // namespace TrovikEditor
