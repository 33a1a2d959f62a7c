// Every call that reaches an outside SDK or platform service in a headless run,
// in order. Recording implementations of the platform interfaces write here;
// the runner prints each call as "SDK <interface>.<operation> <arguments>".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trovik::headless {

struct SdkCall {
  std::string interface;  // e.g. "StoreReview"
  std::string operation;  // e.g. "RequestReview"
  nlohmann::json args;    // always an array, in parameter order
};

class SdkCallLog {
 public:
  void Record(std::string interface, std::string operation, nlohmann::json args = nlohmann::json::array()) {
    SdkCall call{std::move(interface), std::move(operation), std::move(args)};
    if (listener_) listener_(call);
    calls_.push_back(std::move(call));
  }
  const std::vector<SdkCall>& calls() const { return calls_; }
  void setListener(std::function<void(const SdkCall&)> listener) { listener_ = std::move(listener); }

 private:
  std::vector<SdkCall> calls_;
  std::function<void(const SdkCall&)> listener_;
};

}  // namespace trovik::headless
