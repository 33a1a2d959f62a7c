// A device whose every answer is set by the caller: tests and the headless
// runner decide the language, screen, safe area and reachability.
#pragma once

#include "platform/device.h"

namespace trovik::headless {

// The answers about the machine are read from settings_ at each call, so a change made mid-run
// shows in the next answer, with no notification sent.
class HeadlessDevice : public platform::Device {
 public:
  struct Settings {
    platform::SystemLanguage language = platform::SystemLanguage::English;
    Vec2 screenSize{720, 1280};
    // Insets from the screen edges, in screen pixels.
    float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
    platform::NetworkReachability reachability = platform::NetworkReachability::ReachableViaLocalArea;
    platform::RuntimePlatform platform = platform::RuntimePlatform::Headless;
    bool developmentBuild = true;
    std::filesystem::path dataDir;
  };

  explicit HeadlessDevice(Settings settings) : settings_(std::move(settings)) {}

  platform::SystemLanguage systemLanguage() const override { return settings_.language; }
  Vec2 screenSize() const override { return settings_.screenSize; }
  Rect safeArea() const override;
  platform::NetworkReachability internetReachability() const override { return settings_.reachability; }
  platform::RuntimePlatform platform() const override { return settings_.platform; }
  bool isDevelopmentBuild() const override { return settings_.developmentBuild; }
  // The rate is only stored for targetFrameRate() to return; nothing here paces frames.
  void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int targetFrameRate() const override { return targetFrameRate_; }
  std::filesystem::path persistentDataPath() const override { return settings_.dataDir; }

  // Hands out the live settings, not a copy: edits through the reference change later answers, and
  // it must not outlive the device.
  Settings& settings() { return settings_; }
  // Overwrites the reachability set before, so going offline and online again ends at
  // ReachableViaLocalArea whatever was chosen at construction.
  void setOnline(bool online) {
    settings_.reachability = online ? platform::NetworkReachability::ReachableViaLocalArea
                                    : platform::NetworkReachability::NotReachable;
  }

 private:
  Settings settings_;
  // Stays -1 until a caller sets a rate.
  int targetFrameRate_ = -1;
};

}  // namespace trovik::headless
