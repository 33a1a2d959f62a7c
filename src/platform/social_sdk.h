// The social SDK: initialised with a completion handler, told when the app is
// activated, and given the user's consent as its automatic-logging switch and
// data-processing options. Reached through engine.service<SocialSdk>();
// absent means skip.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace trovik::platform {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // `onInitComplete` runs on the main thread when the SDK is ready (an SDK
  // that never calls back never runs it).
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
  // Limited data use: {"LDU"} with country 1 and state 1000 is California
  // in the United States; an empty list sets no option.
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

}  // namespace trovik::platform
