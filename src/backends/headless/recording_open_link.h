// An open-link service that only writes each address to the SDK call log:
// "OpenLink.Open ["https://..."]".
#pragma once

#include <memory>

#include "backends/headless/sdk_call_log.h"
#include "platform/open_link.h"

namespace trovik::headless {

class RecordingOpenLink : public platform::OpenLink {
 public:
  explicit RecordingOpenLink(std::shared_ptr<SdkCallLog> log) : log_(std::move(log)) {}
  bool Open(const std::string& address) override {
    if (log_) log_->Record("OpenLink", "Open", nlohmann::json::array({address}));
    return true;
  }

 private:
  std::shared_ptr<SdkCallLog> log_;
};

}  // namespace trovik::headless
