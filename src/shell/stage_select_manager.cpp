/*
 * Runs the stage-select screen: builds a strip of stage buttons once the game manager is ready,
 * then slides that strip sideways one page at a time. Start launches Build, which sets the page
 * state, makes the buttons and sets built_ last; page taps are ignored until then. TurnPage moves
 * the page number, the paging buttons, the strip and the counter together, while isAnimating_
 * blocks page and stage taps. A stage tap stores its index in LevelManager::LevelNumber before the
 * scene changes, and Build reads that value to pick the opening page.
 */
#include "shell/stage_select_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/task.h"
#include "play/level_manager.h"
#include "sdk/privacy_manager.h"
#include "shell/game_manager.h"
#include "shell/outside_links.h"
#include "shell/random_stage_manager.h"
#include "shell/scene_manager.h"
#include "shell/stage_select_button.h"

namespace TrovikEditor {

namespace {

using Veltmor::SDKManagement::Runtime::PrivacyManager;

void SetShown(const trovik::Ref<trovik::Node>& node, bool shown) {
  if (trovik::Node* n = node.get()) n->SetActive(shown);
}

}  // namespace

void StageSelectManager::OnEnable() { UpdateRandomButtonVisibility(); }

void StageSelectManager::Start() { StartRoutine(Build()); }

trovik::Routine StageSelectManager::Build() {
  // The screen is made from the progress record and the stage list, which the
  // game manager reads on its first frame; a run that opens here directly
  // waits for it.
  while (!GameManager::Instance() || !GameManager::Instance()->isInitialized()) co_await trovik::NextFrame{};
  GameManager* gm = GameManager::Instance();
  const int levelCount = gm->GetGameData().levelCount();
  // Rounds up so that a partly filled page counts: 13 stages give (13 + 5) / 6 = 3 pages, 12 give
  // 2, and none give 0.
  maxPage_ = (levelCount + StageSelectLayout::kButtonsPerPage - 1) / StageSelectLayout::kButtonsPerPage;

  // The page of the stage played last. An index past the last page (such as
  // one past the last stage when the count is a multiple of six) opens the
  // last page rather than an empty one from which the paging would run on.
  const int levelNumber = LevelManager::LevelNumber;
  // -1 opens page 1 directly; otherwise the zero-based page becomes one-based, so index 7 wants
  // page 2.
  const int wanted = levelNumber == -1 ? 1 : StageSelectLayout::PageOf(levelNumber) + 1;
  // std::clamp needs an upper bound no lower than its lower one, hence the max with 1 when there
  // are no stages. With 12 stages, index 12 wants page 3 and gets page 2.
  currentPage_ = std::clamp(wanted, 1, std::max(1, maxPage_));
  if (currentPage_ != wanted)
    trovik::debug::LogWarning(fmt::format("Stage select: stage index {} has no page; showing page {} of {}",
                                          levelNumber, currentPage_, maxPage_));
  UpdatePageText();

  BuildStageButtons(levelCount);

  SetShown(LeftButton, currentPage_ != 1);
  // Less-than rather than inequality: with no stages this compares 1 with 0 and keeps the button
  // hidden.
  SetShown(RightButton, currentPage_ < maxPage_);

  if (trovik::Node* container = stageButtons.get()) {
    trovik::Vec3 p = container->localPosition();
    // Relative to the authored position, which shows page 1: with 720-wide pages, opening at page
    // 3 moves the strip 1440 to the left.
    p.x -= static_cast<float>(currentPage_ - 1) * layout.xCanvasOffset;
    container->setLocalPosition(p);
  }

  SetShown(gdprButton, PrivacyManager::IsEUUser() || PrivacyManager::IsCalifolniaUser());
  ShowSoundState(gm->GetSaveData().IsSoundEnabled());
  // OnEnable may have run before the game manager existed and hidden the button, so it is decided
  // again here.
  UpdateRandomButtonVisibility();
  built_ = true;
}

void StageSelectManager::BuildStageButtons(int levelCount) {
  trovik::Node* container = stageButtons.get();
  if (!container) {
    trovik::debug::LogError("Stage select: no stageButtons container; no stage buttons are made");
    return;
  }
  const GameData& data = GameManager::Instance()->GetGameData();
  // The buttons hold a reference rather than a bare this, so a tap does nothing when the screen no
  // longer resolves.
  auto self = ref<StageSelectManager>();
  for (int i = 0; i < levelCount; ++i) {
    // Node names count from 1 but the index handed to the button counts from 0: StageButton7
    // carries index 6, the first of page 2.
    trovik::Node& button = container->AddChild("StageButton" + std::to_string(i + 1));
    auto& component = button.AddComponent<StageSelectButton>();
    const auto& record = data.levelDatas[static_cast<size_t>(i)];
    if (!record) trovik::debug::LogWarning(fmt::format("Stage select: stage index {} has no record; its button has no picture", i));
    component.Initialize(i, record ? record->_stageSelectImage : trovik::SpriteHandle{}, [self](int index) {
      if (StageSelectManager* m = self.get()) m->TapStageButtons(index);
    });
    button.setLocalPosition(layout.GetButtonPosition(i));
  }
}

void StageSelectManager::UpdatePageText() {
  trovik::Node* n = pageText.get();
  if (!n) return;
  trovik::TextLabel& label = n->EnsureText();
  label.text = fmt::format("{} / {}", currentPage_, maxPage_);
  // The counter is drawn in the language's font, as every other text is.
  if (GameManager* gm = GameManager::Instance())
    if (const LocalizeResource* language = gm->GetLocalizeResource(); language && language->font)
      label.font = language->font;
}

void StageSelectManager::ShowSoundState(bool enabled) {
  trovik::Node* n = soundButton.get();
  if (!n) return;
  n->EnsureImage().sprite = enabled ? on : off;
}

void StageSelectManager::UpdateRandomButtonVisibility() {
  GameManager* gm = GameManager::Instance();
  SetShown(randomButton, gm && gm->GetSaveData().IsQuellinConnect());
}

void StageSelectManager::TapLeftButton() {
  if (isAnimating_ || !built_) return;
  StartRoutine(TurnPage(-1));
}

void StageSelectManager::TapRightButton() {
  if (isAnimating_ || !built_) return;
  StartRoutine(TurnPage(+1));
}

// Does not check the page range: hiding a paging button at either end is what keeps currentPage_
// between 1 and maxPage_.
trovik::Routine StageSelectManager::TurnPage(int direction) {
  isAnimating_ = true;
  currentPage_ += direction;
  if (direction < 0) {
    SetShown(LeftButton, currentPage_ != 1);
    SetShown(RightButton, true);
  } else {
    SetShown(LeftButton, true);
    SetShown(RightButton, currentPage_ != maxPage_);
  }
  if (trovik::Node* container = stageButtons.get()) {
    // Measured from where the strip rests, so no earlier turn may still be sliding. Turning right
    // from page 2 takes x from -720 to -1440 when page 1 rests at 0.
    const float target = container->localPosition().x - static_cast<float>(direction) * layout.xCanvasOffset;
    engine().tweens().TweenLocalX(*container, target, turnPageTime);
  }
  UpdatePageText();
  co_await trovik::WaitSeconds{turnPageTime};
  isAnimating_ = false;
}

void StageSelectManager::TapStageButtons(int index) {
  GameManager* gm = GameManager::Instance();
  // The stage at Progress is itself playable: at 4, index 4 passes and 5 is refused.
  if (!gm || index > gm->GetSaveData().Progress() || isAnimating_) return;
  LevelManager::LevelNumber = index;
  // The stages that open with a cutscene when chosen here are the game data's.
  const GameData& data = gm->GetGameData();
  if (index == data.selectLastStageOpeningIndex) {
    SceneManager::LoadScene(SceneID::LastStageOpening, false);
  } else if (index == data.selectLastStageOpening2Index) {
    SceneManager::LoadScene(SceneID::LastStageOpening2, false);
  } else {
    SceneManager::LoadScene(SceneID::Game, true);
  }
}

void StageSelectManager::TapOpeningButton() { SceneManager::LoadScene(SceneID::Opening, false); }

void StageSelectManager::TapFollowButton() { OpenOutsideLink(engine(), kFollowLinkKey); }

void StageSelectManager::TapWebPageButton() { OpenOutsideLink(engine(), kWebPageLinkKey); }

void StageSelectManager::TapPolicy() { OpenOutsideLink(engine(), kPolicyLinkKey); }

void StageSelectManager::TapGDPR() {
  // The consent flow waits for the player; it belongs to this screen and ends
  // with it.
  engine().scheduler().Start(life(), PrivacyManager::ReOpenCmpFlow());
}

void StageSelectManager::TapSoundButton() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    trovik::debug::LogError("Stage select: no game manager; the sound setting is left as it is");
    return;
  }
  SaveData& save = gm->GetSaveData();
  // The new state is the opposite of the saved flag, not of the picture, and it is saved before
  // the picture and the volumes follow.
  const bool enabled = !save.IsSoundEnabled();
  save.IsSoundEnabled(enabled);
  gm->Save();
  ShowSoundState(enabled);
  const float volume = enabled ? kSoundOnVolume : 0.0f;
  engine().audio().SetBgmBaseVolume(volume);
  engine().audio().SetSeBaseVolume(volume);
}

void StageSelectManager::TapRandomButton() {
  RandomStageManager* random = RandomStageManager::Instance();
  if (!random) {
    trovik::debug::LogError("Stage select: no random-stage manager; the random mode does not start");
    return;
  }
  random->StartRandomButton();
}

}  // namespace TrovikEditor
