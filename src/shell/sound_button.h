// A tappable element that plays its click sound on the sound-effect channel
// and then runs its authored actions. With sound off the channel's volume is
// 0, so the actions run silently.
#pragma once

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/resources.h"

namespace TrovikEditor {

class SoundButton : public trovik::Component {
 public:
  trovik::AudioClipHandle audioClip;
  trovik::ActionList onClick;

  // Plays the sound, then runs the actions, as a tap does.
  void Click();

  std::uint8_t pointerEvents() const override { return static_cast<std::uint8_t>(trovik::PointerEventKind::Click); }
  void OnPointerClick(const trovik::PointerEvent&) override { Click(); }
};

}  // namespace TrovikEditor
