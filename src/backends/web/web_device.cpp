#include "backends/web/web_device.h"

namespace trovik::web {

Rect WebDevice::safeArea() const {
  // Insets are in canvas units and follow the canvas's scale on the page.
  const float s = canvas_.x > 0 ? screen_.x / canvas_.x : 1;
  const Insets& i = insets_;
  return {i.left * s, i.bottom * s, screen_.x - (i.left + i.right) * s, screen_.y - (i.top + i.bottom) * s};
}

}  // namespace trovik::web
