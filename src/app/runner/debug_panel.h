// The debug options panel of a development build, drawn as engine nodes on a
// root above every scene and the test ads (so the window, the off-screen mode
// and the runner show the same thing, and taps reach it as any button's do).
// The window opens it with F9, the runner with `debug open`.
//
// Stable node names (children of the root "DebugOptions"):
//   DebugOptionsPanel                      the panel (shown while open)
//   DebugAdsSwitch, DebugTrackingSwitch    the two switches
//   DebugClearedDown, DebugClearedUp       the cleared-stage number -1 / +1 (saved at once)
//   DebugStageDown, DebugStageUp, DebugJumpToStage   choose a stage and play it
//   DebugMediationScreen                   the test mediation SDK's debug screen on and off
//                                          (its text: DebugMediationText)
//   DebugTapBounds                         outline every tappable object (DebugTapBoundsLayer)
//   DebugResetGame                         settings emptied, progress reset, title loaded
//   DebugClose                             closes the panel
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/life.h"

namespace trovik {
class Engine;
class Node;
}  // namespace trovik

namespace trovik::runner {

class DebugPanel {
 public:
  // The lines of the ad-mediation SDK's own debug screen, read when shown.
  using DebugLines = std::function<std::vector<std::string>()>;

  DebugPanel(Engine& engine, DebugLines mediationLines);
  ~DebugPanel();
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;

  bool open() const;
  void Open();
  void Close();
  void Toggle() { open() ? Close() : Open(); }

  bool tapBoundsShown() const { return tapBounds_; }
  bool mediationScreenShown() const { return mediationScreen_; }
  int chosenStage() const { return stage_; }  // zero-based

  // Once per frame (the root's component calls it): labels follow the
  // values, and the tappable bounds follow the scene.
  void Refresh();

 private:
  void Build();
  void JumpToStage();
  void DrawTapBounds();

  Engine& engine_;
  DebugLines mediationLines_;
  Ref<Node> root_;
  Ref<Node> panel_;
  Ref<Node> boundsLayer_;
  bool tapBounds_ = false;
  bool mediationScreen_ = false;
  int stage_ = 0;
  Life life_;
};

}  // namespace trovik::runner
