/*
 * Stores the window's rectangle and full-screen state as integers in the settings, and decides how
 * much of them to use at the next launch. ChooseOpeningPlacement weighs the command line against
 * the remembered values and has CheckPlacement drop what the present screens cannot hold.
 */
#include "app/window/window_placement.h"

#include <algorithm>

namespace trovik::window {

namespace {

// These keys tie one launch to the next; after a rename the old record is no longer found.
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullscreen = "WindowFullscreen";

// How much of the window's top edge must lie on a screen for it to be grabbed.
constexpr int kReachableWidth = 100;
constexpr int kReachableHeight = 40;

bool SizeFits(const ScreenRect& r, const ScreenRect& screen) {
  return r.width <= screen.width && r.height <= screen.height;
}

// On a 1920x1080 screen at 0,0 a 400 wide window at x 1850 shows 70 of the 100 points needed and
// is refused; at x 1800 it shows 120 and passes. The sums are made in long, so that extreme stored
// values do not overflow an int.
bool TopEdgeReachable(const ScreenRect& r, const ScreenRect& screen) {
  const long left = std::max<long>(r.x, screen.x);
  const long right = std::min<long>(static_cast<long>(r.x) + r.width, static_cast<long>(screen.x) + screen.width);
  const long needed = std::min(kReachableWidth, r.width);
  const bool topOnScreen =
      r.y >= screen.y && static_cast<long>(r.y) + kReachableHeight <= static_cast<long>(screen.y) + screen.height;
  return topOnScreen && right - left >= needed;
}

}  // namespace

WindowPlacement ReadWindowPlacement(const SettingsStore& settings) {
  WindowPlacement p;
  p.fullscreen = settings.GetInt(kFullscreen, 0) != 0;
  if (settings.HasKey(kX) && settings.HasKey(kY) && settings.HasKey(kWidth) && settings.HasKey(kHeight))
    p.windowed =
        ScreenRect{settings.GetInt(kX), settings.GetInt(kY), settings.GetInt(kWidth), settings.GetInt(kHeight)};
  return p;
}

void WriteWindowPlacement(SettingsStore& settings, const WindowPlacement& p) {
  settings.SetInt(kFullscreen, p.fullscreen ? 1 : 0);
  if (!p.windowed) return;
  settings.SetInt(kX, p.windowed->x);
  settings.SetInt(kY, p.windowed->y);
  settings.SetInt(kWidth, p.windowed->width);
  settings.SetInt(kHeight, p.windowed->height);
}

// Size and position may be satisfied by different screens. The position is tested only once the
// size has passed.
CheckedPlacement CheckPlacement(const ScreenRect& r, const std::vector<ScreenRect>& screens) {
  CheckedPlacement out;
  if (r.width < kMinWindowWidth || r.height < kMinWindowHeight) return out;
  const bool fits = std::any_of(screens.begin(), screens.end(), [&](const ScreenRect& s) { return SizeFits(r, s); });
  if (!fits) return out;
  out.size = r;
  if (std::any_of(screens.begin(), screens.end(), [&](const ScreenRect& s) { return TopEdgeReachable(r, s); }))
    out.position = r;
  return out;
}

OpeningPlacement ChooseOpeningPlacement(bool sizeAsked, bool fullscreenAsked, const WindowPlacement& remembered,
                                        const std::vector<ScreenRect>& screens) {
  OpeningPlacement out;
  out.fullscreen = fullscreenAsked;
  // Leaving here also ignores a remembered full-screen state.
  if (sizeAsked) return out;
  out.fullscreen = fullscreenAsked || remembered.fullscreen;
  if (remembered.windowed) {
    const CheckedPlacement checked = CheckPlacement(*remembered.windowed, screens);
    out.size = checked.size;
    out.position = checked.position;
  }
  return out;
}

}  // namespace trovik::window
