#include "backends/sdl/desktop_device.h"

namespace trovik::sdl {

Rect DesktopDevice::safeArea() const {
  // Insets are authored on the reference canvas and follow the window's scale.
  const float s = canvas_.x > 0 ? screen_.x / canvas_.x : 1;
  const auto& i = settings_.insets;
  return {i.left * s, i.bottom * s, screen_.x - (i.left + i.right) * s, screen_.y - (i.top + i.bottom) * s};
}

platform::NetworkReachability DesktopDevice::internetReachability() const {
  if (settings_.reachability) return *settings_.reachability;
  return reachability_.Current();
}

}  // namespace trovik::sdl
