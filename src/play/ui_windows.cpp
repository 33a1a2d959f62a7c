// The window queue: one modal window at a time, later requests wait in order.
#include "engine/engine.h"
#include "engine/log.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

namespace {
// These must equal the child names in the scene's windows, because FillWindowImage finds the
// picture by name. Both clear windows use the same one.
constexpr const char* kClearImage = "Image_GameClear";
constexpr const char* kOverImage = "Image_GameOver";
constexpr const char* kItemImage = "Image_Item";
}  // namespace

void UIHandler::OpenWindow(trovik::Node& window) { ShowOrQueueWindow(window, false); }

void UIHandler::OpenAnimateWindow(trovik::Node& window) { ShowOrQueueWindow(window, true); }

// activeWindow is the window on screen and nextActiveWindows holds those waiting. If GetItem is
// followed by GameClear, the item window shows at once and the clear window waits until
// CloseWindow runs.
void UIHandler::ShowOrQueueWindow(trovik::Node& window, bool animate) {
  if (activeWindow) {
    // The animate flag is not stored, so a window that waited appears at whatever scale it has.
    nextActiveWindows.push_back(window.ref());
    return;
  }
  activeWindow = window.ref();
  if (animate) {
    // The small scale is set before the window is activated, so it is not seen at full size before
    // it grows.
    window.setLocalScale({kWindowStartScale, kWindowStartScale, kWindowStartScale});
    engine().tweens().TweenLocalScale(window, {1, 1, 1}, kWindowScaleSeconds, trovik::Ease::OutExpo);
  }
  window.SetActive(true);
}

void UIHandler::CloseWindow() {
  trovik::Node* closing = activeWindow.get();
  if (!closing) return;
  closing->SetActive(false);
  // Cleared before the queue is searched, so that with nothing left to show the next request opens
  // at once instead of waiting.
  activeWindow.reset();
  // A queued window destroyed while it waited is passed over.
  while (!nextActiveWindows.empty()) {
    // Copied, because pop_front destroys the element that front() refers to.
    trovik::Ref<trovik::Node> next = nextActiveWindows.front();
    nextActiveWindows.pop_front();
    if (trovik::Node* window = next.get()) {
      activeWindow = next;
      window->SetActive(true);
      return;
    }
  }
}

// A missing child is logged but does not stop the caller, which still opens the window.
void UIHandler::FillWindowImage(trovik::Node* window, const char* imageName, const trovik::SpriteHandle& sprite) {
  if (!window) return;
  trovik::Node* image = window->FindChild(imageName);
  if (!image) {
    trovik::debug::LogError(fmt::format("{} has no child \"{}\"", window->name(), imageName));
    return;
  }
  trovik::Image& picture = image->EnsureImage();
  picture.sprite = sprite;
  // Clear and fail steps may come without a picture; an image without a sprite
  // would be drawn as a plain white block, so the window shows its frame instead.
  picture.enabled = sprite != nullptr;
}

// The picture is filled in before the request is made, so it is already in place if the window has
// to wait.
void UIHandler::GameClear(const trovik::SpriteHandle& sprite) {
  trovik::Node* window = _GameClearWindow.get();
  if (!window) return trovik::debug::LogError("UIHandler: _GameClearWindow is not set");
  FillWindowImage(window, kClearImage, sprite);
  OpenWindow(*window);
}

void UIHandler::GameClearLastStage(const trovik::SpriteHandle& sprite) {
  trovik::Node* window = _GameClearLastWindow.get();
  if (!window) return trovik::debug::LogError("UIHandler: _GameClearLastWindow is not set");
  FillWindowImage(window, kClearImage, sprite);
  OpenWindow(*window);
}

void UIHandler::GameOver(const trovik::SpriteHandle& sprite) {
  trovik::Node* window = _GameOverWindow.get();
  if (!window) return trovik::debug::LogError("UIHandler: _GameOverWindow is not set");
  FillWindowImage(window, kOverImage, sprite);
  OpenWindow(*window);
}

// Item windows take the animated path, while the clear and game-over windows appear at once.
void UIHandler::GetItem(const trovik::SpriteHandle& sprite) {
  trovik::Node* window = _GetItemWindow.get();
  if (!window) return trovik::debug::LogError("UIHandler: _GetItemWindow is not set");
  FillWindowImage(window, kItemImage, sprite);
  OpenAnimateWindow(*window);
}

void UIHandler::GetCombineItem(const trovik::SpriteHandle& sprite) {
  trovik::Node* window = _GetCombineItemWindow.get();
  if (!window) return trovik::debug::LogError("UIHandler: _GetCombineItemWindow is not set");
  FillWindowImage(window, kItemImage, sprite);
  OpenAnimateWindow(*window);
}

}  // namespace TrovikEditor
