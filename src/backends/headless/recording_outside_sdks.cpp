/*
 * Writes each event to the caller's log as a one-element argument array under the recorder's own
 * InterfaceName.
 */
#include "backends/headless/recording_outside_sdks.h"

namespace trovik::headless {

void RecordingProgressionAnalyticsSdk::NewDesignEvent(const std::string& eventId) {
  log_.Record(InterfaceName, "NewDesignEvent", nlohmann::json::array({eventId}));
}

void RecordingAttributionSdk::SendEvent(const std::string& eventName) {
  log_.Record(InterfaceName, "SendEvent", nlohmann::json::array({eventName}));
}

}  // namespace trovik::headless
