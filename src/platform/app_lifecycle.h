// Application lifecycle notifications a backend reports: the app going to the
// background and back (pause), gaining and losing input focus, and quitting.
#pragma once

namespace trovik::platform {

class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  // True when the app goes to the background (minimised, screen off), false
  // when it comes back.
  virtual void OnApplicationPause(bool paused) = 0;
  // True when the app gains input focus, false when it loses it.
  virtual void OnApplicationFocus(bool focused) = 0;
  // The app is about to quit: the last chance to save.
  virtual void OnApplicationQuit() = 0;
};

}  // namespace trovik::platform
