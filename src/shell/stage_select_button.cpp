/*
 * Sets up a stage button and passes its taps on. Initialize compares the index with the saved
 * progress and keeps the answer only as the image's alpha, which IsUnlocked reads back, so new
 * progress shows only after another Initialize.
 */
#include "shell/stage_select_button.h"

#include <utility>

#include "engine/node.h"
#include "shell/game_manager.h"

namespace TrovikEditor {

namespace {

int SavedProgress() {
  GameManager* gm = GameManager::Instance();
  // Without a game manager, progress counts as 0 and only index 0 is drawn opaque.
  return gm ? gm->GetSaveData().Progress() : 0;
}

}  // namespace

void StageSelectButton::Initialize(int index, const trovik::SpriteHandle& sprite,
                                   std::function<void(int)> onPointerClick) {
  trovik::Node& n = node();
  n.setLocalScale({1, 1, 1});
  _index = index;
  trovik::Image& image = n.EnsureImage();
  image.sprite = sprite;
  // An index equal to the progress is still open: with progress 3, button 3 is opaque and button 4
  // half transparent.
  image.color = index > SavedProgress() ? trovik::Color{1, 1, 1, kLockedAlpha} : trovik::Color::White();
  if (sprite && sprite->width > 0 && sprite->height > 0)
    n.setSize({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
  else
    n.setSize({kFallbackSize, kFallbackSize});
  n.setAcceptsPointer(true);
  if (onPointerClick) {
    // Several callbacks may be added; each tap calls them all in order.
    if (!_onPointerClick) {
      _onPointerClick = std::move(onPointerClick);
    } else {
      // The old callback moves into the new closure before the assignment replaces it; a third one
      // would wrap the first two as `first`.
      _onPointerClick = [first = std::move(_onPointerClick), next = std::move(onPointerClick)](int i) {
        first(i);
        next(i);
      };
    }
  }
}

bool StageSelectButton::IsUnlocked() const {
  const auto& image = node().image();
  return image && image->color.a >= 1.0f;
}

void StageSelectButton::OnPointerClick(const trovik::PointerEvent&) {
  if (_onPointerClick) _onPointerClick(_index);
}

}  // namespace TrovikEditor
