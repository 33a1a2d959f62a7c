// The stage-select screen: one button per stage, six to a page, paging
// buttons with a page counter, the sound toggle, the outside links, the
// privacy button, the opening replay and (once unlocked) the random mode.
//
// The screen is rebuilt from the progress record every time the scene loads;
// only the page counter and the page-turn flag live while it is shown. The
// sound flag is the only thing it writes to the record.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "shell/stage_select_layout.h"

namespace TrovikEditor {

class StageSelectManager : public trovik::Component {
 public:
  // Keys of the outside addresses in the outside-links settings.
  static constexpr const char* kFollowLinkKey = "studioFollowPage";
  static constexpr const char* kWebPageLinkKey = "studioWebPage";
  static constexpr const char* kPolicyLinkKey = "privacyPolicy";
  // Base volume of both sound channels while sound is on.
  static constexpr float kSoundOnVolume = 0.3f;

  // Authored.
  float turnPageTime = 1;
  trovik::Ref<trovik::Node> RightButton;
  trovik::Ref<trovik::Node> LeftButton;
  trovik::Ref<trovik::Node> stageButtons;
  trovik::Ref<trovik::Node> gdprButton;
  trovik::Ref<trovik::Node> randomButton;
  trovik::Ref<trovik::Node> pageText;
  StageSelectLayout layout;
  trovik::Ref<trovik::Node> soundButton;
  trovik::SpriteHandle on;
  trovik::SpriteHandle off;

  int maxPage() const { return maxPage_; }
  int currentPage() const { return currentPage_; }
  bool isAnimating() const { return isAnimating_; }
  // Whether the buttons and the page counter have been made.
  bool isBuilt() const { return built_; }

  void OnEnable() override;
  void Start() override;

  void TapLeftButton();
  void TapRightButton();
  void TapStageButtons(int index);
  void TapOpeningButton();
  void TapFollowButton();
  void TapWebPageButton();
  void TapPolicy();
  void TapGDPR();
  void TapSoundButton();
  void TapRandomButton();

  // Shows the random button exactly when the random mode has been unlocked.
  void UpdateRandomButtonVisibility();

 private:
  // The screen's start-up, once the game manager has read the progress record.
  trovik::Routine Build();
  void BuildStageButtons(int levelCount);
  void UpdatePageText();
  void ShowSoundState(bool enabled);
  // One page turn: -1 to the left, +1 to the right.
  trovik::Routine TurnPage(int direction);

  int maxPage_ = 0;
  int currentPage_ = 1;
  bool isAnimating_ = false;
  bool built_ = false;
};

}  // namespace TrovikEditor
