// The in-game interface of the Game scene: everything laid over the stage.
//
// Sections:
//   windows        one modal window at a time; later requests wait in a FIFO queue
//   fades          routines that drive the fade panel's alpha
//   review         the one-time review prompt and the hand-off to the store's review flow
//   tutorials      the two first-time overlays
//   HUD            safe-area fit, localised texts and sprites, pan buttons, the pan routine
//   panels         show / hide / toggle helpers the scene's buttons and reactions bind to
//
// The stage controller (LevelManager) calls these operations; buttons authored in
// the Game scene call the handlers registered in ui_registration.cpp.
//
// The implementation is split by job:
//   ui_windows.cpp     window queue and window contents
//   ui_fades.cpp       fade routines
//   ui_review.cpp      review panel and ShowNativeReview
//   ui_tutorials.cpp   tutorial overlays and their dismissal
//   ui_layout.cpp      ResizeUI, AncharStage, the pan routine, panel helpers
//   ui_localize.cpp    Localize and the last-stage rewiring
//   ui_registration.cpp  authored fields and handlers (also of RewardButton,
//                        HideOnPointerDown and TimedMessage)
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace trovik {
class ComponentRegistry;
}

namespace TrovikEditor {

struct LevelData;
struct LocalizeResource;
class RewardButton;

class UIHandler : public trovik::Component {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  // Scale-in of an animated window: from kWindowStartScale to 1 in kWindowScaleSeconds.
  static constexpr float kWindowStartScale = 0.8f;
  static constexpr float kWindowScaleSeconds = 0.5f;

  // --- windows (authored) ---------------------------------------------------
  trovik::Ref<trovik::Node> _GameClearWindow;      // child image "Image_GameClear"
  trovik::Ref<trovik::Node> _GameClearLastWindow;  // child image "Image_GameClear"
  trovik::Ref<trovik::Node> _GameOverWindow;       // child image "Image_GameOver"
  trovik::Ref<trovik::Node> _GetItemWindow;        // child image "Image_Item"
  trovik::Ref<trovik::Node> _GetCombineItemWindow; // child image "Image_Item"
  trovik::Ref<trovik::Node> _fadePanel;            // full-screen image whose alpha the fades drive
  trovik::Ref<trovik::Node> _reviewPanel;

  // --- HUD (authored; images and texts are nodes carrying them) --------------
  trovik::Ref<trovik::Node> _RMoveButton;
  trovik::Ref<trovik::Node> _LMoveButton;
  float moveX = 360;  // pan distance; its sign is rewritten by every pan
  trovik::Ref<trovik::Node> _levelText;
  trovik::Ref<trovik::Node> _hintButtonImage;
  trovik::Ref<trovik::Node> _menuButtonImage;
  trovik::Ref<trovik::Node> _hintText;
  trovik::Ref<trovik::Node> _answerText;
  trovik::Ref<trovik::Node> _errorText;
  trovik::Ref<trovik::Node> _getItemText;
  trovik::Ref<trovik::Node> _getCombineItemText;
  trovik::Ref<trovik::Node> _clearHeaderImage;
  trovik::Ref<trovik::Node> _clearLastHeaderImage;
  trovik::Ref<trovik::Node> _failHeaderImage;
  trovik::Ref<trovik::Node> _retryImage1;
  trovik::Ref<trovik::Node> _nextImage1;  // sits on the next-stage button
  trovik::Ref<trovik::Node> _otherStage1;
  trovik::Ref<trovik::Node> _retryImage2;
  trovik::Ref<trovik::Node> _hintImage;
  trovik::Ref<trovik::Node> _otherStageImage;
  trovik::Ref<trovik::Node> _retryImage3;
  trovik::Ref<RewardButton> _watchVideoAnswerButton;      // carries the hint-video picture
  trovik::Ref<RewardButton> _watchVideoHideAnswerButton;  // carries the answer-video picture
  trovik::Ref<trovik::Node> _watchVideoHintImage;         // authored only
  trovik::Ref<trovik::Node> _tutorial1Text;
  trovik::Ref<trovik::Node> _tutorial2Text;
  trovik::Ref<trovik::Node> _reviewDialog;
  trovik::Ref<trovik::Node> _reviewBtn;
  trovik::Ref<trovik::Node> _noVideoText;  // "no video available" message
  trovik::Ref<trovik::Node> uiRectTransform;  // root rectangle of the in-game interface
  trovik::Ref<trovik::Node> tutorial1;        // root rectangles of the two overlays
  trovik::Ref<trovik::Node> tutorial2;

  // --- windows ----------------------------------------------------------------
  // Shows `window` now, or queues it behind the active one.
  void OpenWindow(trovik::Node& window);
  // As OpenWindow, with a scale-in when shown now (a queued window gets none later).
  void OpenAnimateWindow(trovik::Node& window);
  // Hides the active window and shows the next queued one as it is.
  void CloseWindow();
  void GameClear(const trovik::SpriteHandle& sprite);
  void GameClearLastStage(const trovik::SpriteHandle& sprite);
  void GameOver(const trovik::SpriteHandle& sprite);
  void GetItem(const trovik::SpriteHandle& sprite);
  void GetCombineItem(const trovik::SpriteHandle& sprite);
  // The window shown now (null when none, or when it has been destroyed), and
  // the windows waiting, in order.
  trovik::Node* ActiveWindow() const { return activeWindow.get(); }
  const std::deque<trovik::Ref<trovik::Node>>& QueuedWindows() const { return nextActiveWindows; }

  // --- fades --------------------------------------------------------------------
  // Routines for the caller to start (LevelManager runs them as its own, so they
  // end with the scene). They drive the alpha only; the panel's visibility is
  // never touched.
  trovik::Routine FadeOut(float time);  // clear to opaque
  trovik::Routine FadeIn(float time);   // opaque to clear

  // --- review --------------------------------------------------------------------
  void OpenReviewPanel();
  void TapOneCloseReview();
  void TapOneFunReview();  // hides the panel and starts ShowNativeReview on this handler
  trovik::Routine ShowNativeReview();

  // --- tutorials -----------------------------------------------------------------
  // Shows the first overlay; its own authored control hides it.
  void ViewTutorial1(trovik::Node* tutorial1Canvas);
  // Shows the second overlay and arms its dismissal: a pointer-down on the first
  // item icon hides it (for the rest of the stage). With no item icon, a
  // pointer-down anywhere on the overlay hides it instead, so it never stays up.
  void ViewTutorial2(trovik::Node* tutorial2Canvas, trovik::Node* firstItemIcon);

  // --- HUD ----------------------------------------------------------------------
  void Initialize(const LevelData& data);  // ResizeUI() then Localize(data)
  // Fits the interface and both overlays vertically into the device's safe area.
  void ResizeUI();
  void ResizeUI(trovik::Node* rect);
  // Fills texts, fonts and sprites from the current language and the stage
  // record; on the last stage the next-stage button leads to stage select.
  void Localize(const LevelData& data);
  // Hides both pan buttons for the rest of the stage.
  void AncharStage();
  // The pan itself: sets the pan buttons, tweens BackGround's local x to ±moveX
  // over `time` (linear), waits `time`, then runs EndAction.
  trovik::Routine MoveStage(std::function<void()> EndAction, trovik::Ref<trovik::Node> BackGround, float time,
                            std::string direction);

  // --- panels ---------------------------------------------------------------------
  // Flips the node's own shown state.
  void ActiveChangeObject(trovik::Node* node);
  void ShowObject(trovik::Node* node);
  void HideObject(trovik::Node* node);

 private:
  void FillWindowImage(trovik::Node* window, const char* imageName, const trovik::SpriteHandle& sprite);
  void ShowOrQueueWindow(trovik::Node& window, bool animate);
  void RewireNextStageToExit(const LocalizeResource& resource);
  trovik::Routine Fade(float time, bool toOpaque);

  trovik::Ref<trovik::Node> activeWindow;
  std::deque<trovik::Ref<trovik::Node>> nextActiveWindows;
};

// Registers UIHandler, RewardButton and the interface's small components with
// their authored fields and handlers.
void RegisterUiComponents(trovik::ComponentRegistry& registry);

}  // namespace TrovikEditor
