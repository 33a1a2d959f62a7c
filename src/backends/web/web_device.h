// The device as a browser page presents it: the language of navigator.language,
// reachability from navigator.onLine (kept up to date by the page's online and
// offline events), the canvas rectangle's size, the safe area from the page's
// env(safe-area-inset-*), the platform from the user agent and the data
// directory on the IndexedDB-backed file system.
#pragma once

#include <filesystem>

#include "platform/device.h"

namespace trovik::web {

class WebDevice : public platform::Device {
 public:
  struct Settings {
    platform::SystemLanguage language = platform::SystemLanguage::English;
    platform::RuntimePlatform platform = platform::RuntimePlatform::LinuxPlayer;
    bool developmentBuild = false;
    std::filesystem::path dataDir = "/data";
  };

  WebDevice(Settings settings, Vec2 canvasSize) : settings_(std::move(settings)), canvas_(canvasSize), screen_(canvasSize) {}

  // The page reports these each frame (output pixels; insets in canvas units).
  void setScreenSize(Vec2 pixels) { screen_ = pixels; }
  void setInsets(float left, float right, float top, float bottom) { insets_ = {left, right, top, bottom}; }
  void setOnline(bool online) { online_ = online; }

  platform::SystemLanguage systemLanguage() const override { return settings_.language; }
  Vec2 screenSize() const override { return screen_; }
  Rect safeArea() const override;
  platform::NetworkReachability internetReachability() const override {
    return online_ ? platform::NetworkReachability::ReachableViaLocalArea : platform::NetworkReachability::NotReachable;
  }
  platform::RuntimePlatform platform() const override { return settings_.platform; }
  bool isDevelopmentBuild() const override { return settings_.developmentBuild; }
  void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int targetFrameRate() const override { return targetFrameRate_; }
  std::filesystem::path persistentDataPath() const override { return settings_.dataDir; }

 private:
  struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Settings settings_;
  Vec2 canvas_;
  Vec2 screen_;
  Insets insets_;
  bool online_ = true;
  int targetFrameRate_ = -1;
};

}  // namespace trovik::web
