// The progression-analytics SDK, for the calls the game makes to it directly
// rather than through the analytics facade (the stage-clear revenue report).
// Reached through engine.service<ProgressionAnalyticsSdk>(); absent means the
// SDK is not there and the call is skipped.
#pragma once

#include <string>

namespace trovik::platform {

class ProgressionAnalyticsSdk {
 public:
  virtual ~ProgressionAnalyticsSdk() = default;
  // A design event with this id and no value.
  virtual void NewDesignEvent(const std::string& eventId) = 0;
};

}  // namespace trovik::platform
