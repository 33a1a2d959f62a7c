// Device queries: language, screen, safe area, reachability, platform, build kind,
// frame rate and the private data directory.
#pragma once

#include <filesystem>
#include <string>

#include "engine/math.h"

namespace trovik::platform {

// The device's system language as the platform names it. Chinese without a known
// script is its own value: the game treats it like an unknown language.
enum class SystemLanguage {
  Unknown,
  English,
  Japanese,
  Korean,
  ChineseSimplified,
  ChineseTraditional,
  Chinese,
  Other,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, Headless };

class Device {
 public:
  virtual ~Device() = default;
  virtual SystemLanguage systemLanguage() const = 0;
  // Screen size in pixels and the safe area inside it (lower-left origin, y up).
  virtual Vec2 screenSize() const = 0;
  virtual Rect safeArea() const = 0;
  virtual NetworkReachability internetReachability() const = 0;
  virtual RuntimePlatform platform() const = 0;
  virtual bool isDevelopmentBuild() const = 0;
  virtual void setTargetFrameRate(int fps) = 0;
  virtual int targetFrameRate() const = 0;
  // The app's private persistent-data directory (created on demand by writers).
  virtual std::filesystem::path persistentDataPath() const = 0;
};

const char* ToString(SystemLanguage language);
const char* ToString(NetworkReachability reachability);
const char* ToString(RuntimePlatform platform);

}  // namespace trovik::platform
