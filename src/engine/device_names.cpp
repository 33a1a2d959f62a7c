// Names of the device enumerations, as they appear in logs and on the command line.
#include "platform/device.h"

namespace trovik::platform {

// Returns string literals, which live for the whole program, so callers can keep the pointer and
// must not free it. With no default case, compilers that check enum switches can warn when a new
// enumerator lacks a name.
const char* ToString(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::Other: return "Other";
  }
  // Reached only by a value outside the cases above, such as a cast integer; without it, control
  // would run off the end, which is undefined behaviour.
  return "?";
}

const char* ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrier: return "ReachableViaCarrier";
    case NetworkReachability::ReachableViaLocalArea: return "ReachableViaLocalArea";
  }
  // Keeps the result non-null, so it can be printed without a check.
  return "?";
}

const char* ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::Headless: return "Headless";
  }
  // Differs from every platform name above, so an unlisted value stands out.
  return "?";
}

}  // namespace trovik::platform
