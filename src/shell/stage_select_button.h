// One stage button on the stage-select screen: the stage's picture, opaque
// when the stage is unlocked and half transparent when not. A tap reports the
// stage index to the screen whether or not the stage is unlocked; the screen
// decides what a tap on a locked stage does.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/resources.h"

namespace TrovikEditor {

class StageSelectButton : public trovik::Component {
 public:
  static constexpr float kLockedAlpha = 0.5f;
  // Size of a button whose stage has no picture (its record was refused).
  static constexpr float kFallbackSize = 200;

  // Shows `sprite` at its own pixel size, tinted by whether `index` is within
  // the saved progress, and adds `onPointerClick` to the tap callback.
  void Initialize(int index, const trovik::SpriteHandle& sprite, std::function<void(int)> onPointerClick);

  int index() const { return _index; }
  // Whether the button is drawn as unlocked (opaque).
  bool IsUnlocked() const;

  std::uint8_t pointerEvents() const override { return static_cast<std::uint8_t>(trovik::PointerEventKind::Click); }
  void OnPointerClick(const trovik::PointerEvent&) override;

 private:
  int _index = 0;
  std::function<void(int)> _onPointerClick;
};

}  // namespace TrovikEditor
