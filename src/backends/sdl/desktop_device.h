// The device as a desktop window presents it to the game: the screen is the
// canvas-sized part of the window, the safe area is simulated from insets,
// reachability comes from the routing table unless forced, and the private
// data directory is the one chosen on the command line.
#pragma once

#include <optional>

#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/reachability.h"
#include "platform/device.h"

namespace trovik::sdl {

class DesktopDevice : public platform::Device {
 public:
  struct Settings {
    platform::SystemLanguage language = platform::SystemLanguage::English;
    // Forced reachability (--online / --offline); none: probe the machine.
    std::optional<platform::NetworkReachability> reachability;
    bool developmentBuild = true;
    std::filesystem::path dataDir;
    SafeAreaInsets insets;  // canvas units
  };

  DesktopDevice(Settings settings, Vec2 canvasSize)
      : settings_(std::move(settings)), canvas_(canvasSize), screen_(canvasSize) {}

  // The window reports the canvas rectangle's size in pixels after each resize.
  void setScreenSize(Vec2 pixels) { screen_ = pixels; }

  platform::SystemLanguage systemLanguage() const override { return settings_.language; }
  Vec2 screenSize() const override { return screen_; }
  Rect safeArea() const override;
  platform::NetworkReachability internetReachability() const override;
  platform::RuntimePlatform platform() const override { return platform::RuntimePlatform::LinuxPlayer; }
  bool isDevelopmentBuild() const override { return settings_.developmentBuild; }
  void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int targetFrameRate() const override { return targetFrameRate_; }
  std::filesystem::path persistentDataPath() const override { return settings_.dataDir; }

 private:
  Settings settings_;
  Vec2 canvas_;
  Vec2 screen_;
  int targetFrameRate_ = -1;
  mutable ReachabilityMonitor reachability_;
};

}  // namespace trovik::sdl
