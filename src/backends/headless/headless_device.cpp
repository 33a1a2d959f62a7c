/*
 * Turns the four edge insets into a rectangle measured from the screen's lower-left corner.
 */
#include "backends/headless/headless_device.h"

namespace trovik::headless {

Rect HeadlessDevice::safeArea() const {
  const auto& s = settings_;
  return {s.safeLeft, s.safeBottom, s.screenSize.x - s.safeLeft - s.safeRight,
          s.screenSize.y - s.safeTop - s.safeBottom};
}

}  // namespace trovik::headless
