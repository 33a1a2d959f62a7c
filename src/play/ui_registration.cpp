// What the Game scene may author on the interface's components, and which of
// their operations its buttons and reactions may call.
#include "engine/component_registry.h"
#include "play/hide_on_pointer_down.h"
#include "play/reward_button.h"
#include "play/timed_message.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

namespace {

// The strings are the names scene data refers to, so changing one breaks scenes that use it, while
// the C++ member behind it can be renamed freely. Localize and the window methods repeat many of
// these names in their log messages, which lets a warning be matched to the field to fill in.
void RegisterUIHandler(trovik::ComponentRegistry& registry) {
  // Handlers come in two shapes: CloseWindow, the review calls and AncharStage take no argument,
  // while ActiveChangeObject, ShowObject and HideObject act on a node that the binding supplies.
  // Opening windows and panning are not registered here, so they are reached from C++ and not by
  // handler name.
  registry.Register<UIHandler>("UIHandler")
      // windows and overlays
      .Field("_GameClearWindow", &UIHandler::_GameClearWindow)
      .Field("_GameClearLastWindow", &UIHandler::_GameClearLastWindow)
      .Field("_GameOverWindow", &UIHandler::_GameOverWindow)
      .Field("_GetItemWindow", &UIHandler::_GetItemWindow)
      .Field("_GetCombineItemWindow", &UIHandler::_GetCombineItemWindow)
      .Field("_fadePanel", &UIHandler::_fadePanel)
      .Field("_reviewPanel", &UIHandler::_reviewPanel)
      // HUD
      .Field("_RMoveButton", &UIHandler::_RMoveButton)
      .Field("_LMoveButton", &UIHandler::_LMoveButton)
      .Field("_levelText", &UIHandler::_levelText)
      .Field("_hintButtonImage", &UIHandler::_hintButtonImage)
      .Field("_menuButtonImage", &UIHandler::_menuButtonImage)
      .Field("_hintText", &UIHandler::_hintText)
      .Field("_answerText", &UIHandler::_answerText)
      .Field("_errorText", &UIHandler::_errorText)
      .Field("_getItemText", &UIHandler::_getItemText)
      .Field("_getCombineItemText", &UIHandler::_getCombineItemText)
      .Field("_clearHeaderImage", &UIHandler::_clearHeaderImage)
      .Field("_clearLastHeaderImage", &UIHandler::_clearLastHeaderImage)
      .Field("_failHeaderImage", &UIHandler::_failHeaderImage)
      .Field("_retryImage1", &UIHandler::_retryImage1)
      .Field("_nextImage1", &UIHandler::_nextImage1)
      .Field("_otherStage1", &UIHandler::_otherStage1)
      .Field("_retryImage2", &UIHandler::_retryImage2)
      .Field("_hintImage", &UIHandler::_hintImage)
      .Field("_otherStageImage", &UIHandler::_otherStageImage)
      .Field("_retryImage3", &UIHandler::_retryImage3)
      .Field("_watchVideoAnswerButton", &UIHandler::_watchVideoAnswerButton)
      .Field("_watchVideoHideAnswerButton", &UIHandler::_watchVideoHideAnswerButton)
      .Field("_watchVideoHintImage", &UIHandler::_watchVideoHintImage)
      .Field("_tutorial1Text", &UIHandler::_tutorial1Text)
      .Field("_tutorial2Text", &UIHandler::_tutorial2Text)
      .Field("_reviewDialog", &UIHandler::_reviewDialog)
      .Field("_reviewBtn", &UIHandler::_reviewBtn)
      .Field("_noVideoText", &UIHandler::_noVideoText)
      .Field("uiRectTransform", &UIHandler::uiRectTransform)
      .Field("tutorial1", &UIHandler::tutorial1)
      .Field("tutorial2", &UIHandler::tutorial2)
      // button handlers
      .Handler("CloseWindow", &UIHandler::CloseWindow)
      .Handler("OpenReviewPanel", &UIHandler::OpenReviewPanel)
      .Handler("TapOneCloseReview", &UIHandler::TapOneCloseReview)
      .Handler("TapOneFunReview", &UIHandler::TapOneFunReview)
      .Handler("AncharStage", &UIHandler::AncharStage)
      .Handler("ActiveChangeObject", &UIHandler::ActiveChangeObject)
      .Handler("ShowObject", &UIHandler::ShowObject)
      .Handler("HideObject", &UIHandler::HideObject);
}

}  // namespace

// The one way into this file from outside, since the helper above has internal linkage. A new
// interface component needs its own entry here before scenes can name it.
void RegisterUiComponents(trovik::ComponentRegistry& registry) {
  RegisterUIHandler(registry);
  // For the two video buttons UIHandler refers to, Localize replaces the authored "normal"
  // picture, which therefore lasts only when no language resource is found. SetActive here is the
  // button's own method, not the node's.
  registry.Register<RewardButton>("RewardButton")
      .Field("isActive", &RewardButton::isActive)
      .Field("normal", &RewardButton::normal)
      .Field("OnReward", &RewardButton::OnReward)
      .Field("OnNoReward", &RewardButton::OnNoReward)
      .Handler("SetActive", &RewardButton::SetActive)
      .Handler("SetVisual", &RewardButton::SetVisual);
  // The target may be authored or set by ArmDismissal in the tutorial code. ArmDismissal compares
  // targets first, so a component authored with the same overlay is reused and no second one is
  // added.
  registry.Register<HideOnPointerDown>("HideOnPointerDown").Field("target", &HideOnPointerDown::target);
  // Show and Hide act on the message component itself, so they need no node argument, unlike
  // UIHandler's ShowObject and HideObject.
  registry.Register<TimedMessage>("TimedMessage")
      .Field("showSeconds", &TimedMessage::showSeconds)
      .Handler("Show", &TimedMessage::Show)
      .Handler("Hide", &TimedMessage::Hide);
}

}  // namespace TrovikEditor
