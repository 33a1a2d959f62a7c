/*
 * Ties type, field and handler names, given as strings, to the C++ members behind the app event
 * relay, the sound button and the offline banner; ApplicationHandler has no authored fields and
 * registers by name alone.
 */
#include "engine/component_registry.h"
#include "shell/application_handler.h"
#include "shell/connection_test.h"
#include "shell/register_shell_components.h"
#include "shell/sound_button.h"

namespace TrovikEditor {

void RegisterAppLifecycleComponents(trovik::ComponentRegistry& registry) {
  registry.Register<ApplicationHandler>("ApplicationHandler");
  registry.Register<SoundButton>("SoundButton")
      .Field("audioClip", &SoundButton::audioClip)
      .Field("onClick", &SoundButton::onClick)
      .Handler("Click", &SoundButton::Click);
  registry.Register<ConnectionTest>("ConnectionTest")
      .Field("panel", &ConnectionTest::panel)
      .Field("text", &ConnectionTest::text);
}

}  // namespace TrovikEditor
