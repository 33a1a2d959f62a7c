/*
 * Plays the clip, then invokes the authored actions with the node's name.
 */
#include "shell/sound_button.h"

#include "engine/engine.h"
#include "engine/node.h"

namespace TrovikEditor {

void SoundButton::Click() {
  engine().audio().PlaySe(audioClip, 1.0f, 0.0f, 1.0f, false, nullptr);
  onClick.Invoke(node().name());
}

}  // namespace TrovikEditor
