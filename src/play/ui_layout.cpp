// Safe-area fit of the interface, the pan buttons and the pan routine, and the
// show / hide helpers the scene's buttons bind to.
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

void UIHandler::Initialize(const LevelData& data) {
  ResizeUI();
  Localize(data);
}

void UIHandler::ResizeUI() {
  ResizeUI(uiRectTransform.get());
  ResizeUI(tutorial1.get());
  ResizeUI(tutorial2.get());
}

void UIHandler::ResizeUI(trovik::Node* rect) {
  if (!rect) return;
  const float screenHeight = engine().device().screenSize().y;
  const float safeHeight = engine().device().safeArea().height;
  if (!(screenHeight > 0)) {
    trovik::debug::LogWarning(fmt::format("UIHandler: screen height {} leaves {} unfitted", screenHeight, rect->name()));
    return;
  }
  // The share of the screen outside the safe area is taken off the rectangle,
  // half at the bottom and half at the top, whichever side the unsafe area is on.
  const float outside = 1 - safeHeight / screenHeight;
  const float giveUp = outside * rect->height();
  const trovik::Vec2 min = rect->offsetMin();
  const trovik::Vec2 max = rect->offsetMax();
  rect->setOffsets({min.x, giveUp * 0.5f}, {max.x, giveUp * -0.5f});
}

void UIHandler::AncharStage() {
  if (trovik::Node* r = _RMoveButton.get()) r->SetActive(false);
  if (trovik::Node* l = _LMoveButton.get()) l->SetActive(false);
}

trovik::Routine UIHandler::MoveStage(std::function<void()> EndAction, trovik::Ref<trovik::Node> BackGround, float time,
                                     std::string direction) {
  const bool left = direction == "L";
  const bool right = direction == "R";
  if (!left && !right)
    trovik::debug::Log(fmt::format("意図しない文字列{}が画面移動ボタンに登録されています", direction));
  if (trovik::Node* l = _LMoveButton.get()) l->SetActive(right);
  if (trovik::Node* r = _RMoveButton.get()) r->SetActive(left);
  moveX = left ? std::fabs(moveX) : -std::fabs(moveX);
  if (trovik::Node* stage = BackGround.get())
    engine().tweens().TweenLocalX(*stage, moveX, time, trovik::Ease::Linear);
  else
    trovik::debug::LogError("UIHandler: the stage root to pan is gone");
  co_await trovik::WaitSeconds{time};
  if (EndAction) EndAction();
}

void UIHandler::ActiveChangeObject(trovik::Node* node) {
  if (node) node->SetActive(!node->activeSelf());
}

void UIHandler::ShowObject(trovik::Node* node) {
  if (node) node->SetActive(true);
}

void UIHandler::HideObject(trovik::Node* node) {
  if (node) node->SetActive(false);
}

}  // namespace TrovikEditor
