// The window's place on the desktop, remembered between launches in the
// private data directory's settings: size and position of the windowed window
// and whether it was full screen. What is read back is checked against the
// screens present now, since a monitor may have been unplugged or a resolution
// lowered since: a size that no longer fits or a position off every screen is
// dropped, and the default placement is used for that part.
#pragma once

#include <optional>
#include <vector>

#include "engine/settings_store.h"

namespace trovik::window {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlacement {
  std::optional<ScreenRect> windowed;  // none: nothing remembered
  bool fullscreen = false;
};

// The smallest window the game allows (in screen points).
inline constexpr int kMinWindowWidth = 180;
inline constexpr int kMinWindowHeight = 320;

// What the settings hold; none for a missing or partial record.
WindowPlacement ReadWindowPlacement(const SettingsStore& settings);
// Records the placement. With no windowed rectangle (the window was full
// screen or minimised at the end) the one remembered before is kept.
void WriteWindowPlacement(SettingsStore& settings, const WindowPlacement& placement);

// The part of a remembered rectangle that still holds on these screens (their
// usable areas): the size when it is at least the minimum and fits on one of
// them; the position too when the window's top edge, where it is grabbed, lies
// on a screen with enough of the window's width on it to be reached.
struct CheckedPlacement {
  std::optional<ScreenRect> size;      // width and height are the ones to use
  std::optional<ScreenRect> position;  // x and y are the ones to use; only with a size
};
CheckedPlacement CheckPlacement(const ScreenRect& remembered, const std::vector<ScreenRect>& screens);

// How the window opens: a size asked for on the command line wins over
// everything remembered (a window of that size, centred, full screen only when
// asked for); otherwise what still holds of the remembered placement.
struct OpeningPlacement {
  std::optional<ScreenRect> size;      // none: the default size
  std::optional<ScreenRect> position;  // none: centred
  bool fullscreen = false;
};
OpeningPlacement ChooseOpeningPlacement(bool sizeAsked, bool fullscreenAsked, const WindowPlacement& remembered,
                                        const std::vector<ScreenRect>& screens);

}  // namespace trovik::window
