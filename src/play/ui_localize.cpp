// Fills the interface's texts, fonts and sprites from the current language's
// resource and the stage record, in a fixed order.
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "play/level_manager.h"
#include "play/reward_button.h"
#include "play/ui_handler.h"
#include "shell/game_manager.h"
#include "shell/localize_resource.h"
#include "stage/level_data.h"

namespace TrovikEditor {

namespace {

// Callers pass the member's name as text because an empty reference cannot tell which field it
// came from.
void WarnUnset(const char* field) { trovik::debug::LogWarning(fmt::format("UIHandler: {} is not set", field)); }

// Leaves the label's font alone, unlike SetTextAndFont; Localize uses it for the level label,
// which keeps the font it has.
void SetText(const trovik::Ref<trovik::Node>& target, const char* field, const std::string& text) {
  trovik::Node* node = target.get();
  if (!node) return WarnUnset(field);
  node->EnsureText().text = text;
}

void SetTextAndFont(const trovik::Ref<trovik::Node>& target, const char* field, const std::string& text,
                    const trovik::FontHandle& font) {
  trovik::Node* node = target.get();
  if (!node) return WarnUnset(field);
  trovik::TextLabel& label = node->EnsureText();
  label.text = text;
  label.font = font;
}

void SetSprite(const trovik::Ref<trovik::Node>& target, const char* field, const trovik::SpriteHandle& sprite) {
  trovik::Node* node = target.get();
  if (!node) return WarnUnset(field);
  node->EnsureImage().sprite = sprite;
}

// The stage's text for this language. Stage records carry one entry per
// language; a record short of entries shows nothing rather than reading past
// its list.
std::string EntryFor(const std::vector<std::string>& texts, int index, const char* list, int stageNumber) {
  // The size is cast to int so that a negative index compares as signed and fails the first test.
  // With two texts, index 1 returns the second, while index 2 fails 2 < 2 and falls through to the
  // warning.
  if (index >= 0 && index < static_cast<int>(texts.size())) return texts[static_cast<size_t>(index)];
  trovik::debug::LogWarning(
      fmt::format("Stage {}: {} has no entry for language {}", stageNumber, list, index));
  // The empty text is still written to the label, so whatever the scene had authored there is
  // cleared.
  return {};
}

// Walks the roots in scene order and returns the first match; null means that no root holds one.
LevelManager* FindLevelManager(const std::vector<std::unique_ptr<trovik::Node>>& roots) {
  for (const auto& root : roots)
    if (auto* found = root->GetComponentInChildren<LevelManager>()) return found;
  return nullptr;
}

}  // namespace

// Initialize calls this once the layout is fitted. A target missing from the scene costs one
// warning and the rest are still filled, whereas a missing language resource ends the method
// before anything is touched, the next-stage button included.
void UIHandler::Localize(const LevelData& data) {
  GameManager* gameManager = GameManager::Instance();
  const LocalizeResource* resource = gameManager ? gameManager->GetLocalizeResource() : nullptr;
  if (!resource) {
    trovik::debug::LogError("UIHandler: no language resource; the interface keeps its authored texts");
    return;
  }
  const LocalizeResource& r = *resource;
  // The language value doubles as the index into the stage's text lists, so those lists must hold
  // their entries in the enum's order.
  const int language = static_cast<int>(gameManager->GetLocalizeTarget());
  const int stage = data._stageNumber;

  SetTextAndFont(_hintText, "_hintText", EntryFor(data._hintTexts, language, "_hintTexts", stage), r.font);
  SetTextAndFont(_answerText, "_answerText", EntryFor(data._answerTexts, language, "_answerTexts", stage), r.font);
  SetTextAndFont(_tutorial1Text, "_tutorial1Text", r.tutorial1Text, r.font);
  SetTextAndFont(_tutorial2Text, "_tutorial2Text", r.tutorial2Text, r.font);
  // The number is appended directly, so any space has to be part of stageText: "Stage " with stage
  // 12 reads "Stage 12".
  SetText(_levelText, "_levelText", r.stageText + std::to_string(stage));
  SetSprite(_hintButtonImage, "_hintButtonImage", r.hintButton);
  SetSprite(_menuButtonImage, "_menuButtonImage", r.menuButton);
  SetTextAndFont(_errorText, "_errorText", r.failLoadText, r.font);
  SetTextAndFont(_getItemText, "_getItemText", r.itemGetText, r.font);
  SetTextAndFont(_getCombineItemText, "_getCombineItemText", r.itemGetText, r.font);
  SetSprite(_clearHeaderImage, "_clearHeaderImage", r.clearHeaderImage);
  SetSprite(_clearLastHeaderImage, "_clearLastHeaderImage", r.clearHeaderImage);
  SetSprite(_retryImage1, "_retryImage1", r.rectangleRetryButton);
  SetSprite(_nextImage1, "_nextImage1", r.nextStageButton);
  SetSprite(_otherStage1, "_otherStage1", r.otherStageButton);
  SetSprite(_failHeaderImage, "_failHeaderImage", r.failHeaderImage);
  SetSprite(_retryImage2, "_retryImage2", r.rectangleRetryButton);
  SetSprite(_hintImage, "_hintImage", r.rectangleHintButton);
  // The buttons keep the pictures and show them the next time they redraw.
  // (The names cross over: the "answer" button carries the hint video.)
  if (RewardButton* hintVideo = _watchVideoAnswerButton.get()) hintVideo->normal = r.ViewHintVideoButton;
  else WarnUnset("_watchVideoAnswerButton");
  if (RewardButton* answerVideo = _watchVideoHideAnswerButton.get()) answerVideo->normal = r.ViewAnswerVideoButton;
  else WarnUnset("_watchVideoHideAnswerButton");
  SetSprite(_otherStageImage, "_otherStageImage", r.otherStageButton);
  SetSprite(_retryImage3, "_retryImage3", r.rectangleRetryButton);
  SetSprite(_reviewDialog, "_reviewDialog", r.reviewDialog);
  SetSprite(_reviewBtn, "_reviewBtn", r.reviewButton);
  // The check makes this label optional: a scene that leaves it out gets no warning, unlike the
  // other targets.
  if (_noVideoText) SetTextAndFont(_noVideoText, "_noVideoText", r.noVideoText, r.font);

  // Only an exact match counts as the last stage: with 30 levels, stage 30 is rewired and stage 29
  // is not. This has to follow the sprite calls above, which would otherwise put the next-stage
  // picture back on _nextImage1.
  if (gameManager->GetGameData().levelCount() == stage) RewireNextStageToExit(r);
}

void UIHandler::RewireNextStageToExit(const LocalizeResource& resource) {
  SetSprite(_nextImage1, "_nextImage1", resource.otherStageButton);
  trovik::Node* next = _nextImage1.get();
  if (!next) return;
  // The picture's node need not be the button itself, so the search goes up through its parents.
  trovik::Button* button = next->GetComponentInParent<trovik::Button>();
  if (!button) {
    trovik::debug::LogError(fmt::format("UIHandler: {} has no button to lead to stage select", next->Path()));
    return;
  }
  // Both lookups come before the click list is touched, so a failed one leaves the existing
  // bindings working.
  LevelManager* levelManager = FindLevelManager(engine().activeScene().roots);
  if (!levelManager) {
    trovik::debug::LogError("UIHandler: no LevelManager in the scene; the next-stage button is left as it was");
    return;
  }
  trovik::HandlerBinding exit;
  exit.target = levelManager->ref<trovik::Component>();
  exit.component = "LevelManager";
  exit.handler = "GameExit";
  // The handler is found by its registered name, so this string must match the one LevelManager is
  // registered with.
  exit.resolved = trovik::ComponentRegistry::Global().FindHandler(*levelManager, "GameExit");
  // Without the clear, one press would run the old next-stage binding as well as GameExit.
  button->onClick.Clear();
  button->onClick.AddBinding(std::move(exit));
}

}  // namespace TrovikEditor
