// Whether this desktop can reach the internet, as far as the kernel's routing
// table tells: a default route through an interface that is up and not the
// loopback. No packet is sent.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/device.h"

namespace trovik::sdl {

// Reads the text of /proc/net/route: true when a line has destination 0
// (default route), the RTF_UP flag, and an interface other than "lo".
bool HasDefaultRoute(std::string_view procNetRoute);

// The answer for this machine now (reads /proc/net/route).
platform::NetworkReachability ProbeReachability();

// Probes at most once per interval; the game may ask every frame.
class ReachabilityMonitor {
 public:
  using Probe = std::function<platform::NetworkReachability()>;
  explicit ReachabilityMonitor(Probe probe = ProbeReachability,
                               std::chrono::milliseconds interval = std::chrono::seconds(2))
      : probe_(std::move(probe)), interval_(interval) {}
  platform::NetworkReachability Current();

 private:
  Probe probe_;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_{};
  bool probed_ = false;
  platform::NetworkReachability value_ = platform::NetworkReachability::NotReachable;
};

}  // namespace trovik::sdl
