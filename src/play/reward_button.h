// A watch-video button: when tapped while enabled, plays a rewarded video and
// fires its authored reward reaction once the video grants the reward; when no
// video is ready it fires its no-reward reaction at once. Enabled buttons are
// drawn white, disabled ones grey.
#pragma once

#include <cstdint>

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace TrovikEditor {

class RewardButton : public trovik::Component {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  static constexpr trovik::Color kEnabledColor{1, 1, 1, 1};
  static constexpr trovik::Color kDisabledColor{0.5f, 0.5f, 0.5f, 1};

  bool isActive = true;        // authored; changed only by SetActive
  trovik::SpriteHandle normal;  // the button's picture (set by UIHandler::Localize)
  trovik::ActionList OnReward;
  trovik::ActionList OnNoReward;

  // Picture = normal, colour = white when active, grey otherwise.
  void SetVisual();
  void SetActive(bool value);

  std::uint8_t pointerEvents() const override { return static_cast<std::uint8_t>(trovik::PointerEventKind::Click); }
  void OnPointerClick(const trovik::PointerEvent&) override;
  // Redraws whenever the button's node becomes shown.
  void OnEnable() override { SetVisual(); }
};

}  // namespace TrovikEditor
