/*
 * Scans the routing table text line by line for a usable default route, and lets the monitor reuse
 * the last answer until its interval has passed.
 */
#include "backends/sdl/reachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace trovik::sdl {

bool HasDefaultRoute(std::string_view text) {
  constexpr unsigned long kRouteUp = 0x0001;  // RTF_UP
  std::istringstream in{std::string(text)};
  std::string line;
  std::getline(in, line);  // header: Iface Destination Gateway Flags ...
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    if (iface == "lo") continue;
    unsigned long dest = 1, fl = 0;
    try {
      // Both columns are hexadecimal. A field that does not parse makes stoul throw, which skips
      // that line only; later lines can still match.
      dest = std::stoul(destination, nullptr, 16);
      fl = std::stoul(flags, nullptr, 16);
    } catch (...) {
      continue;
    }
    if (dest == 0 && (fl & kRouteUp)) return true;
  }
  return false;
}

platform::NetworkReachability ProbeReachability() {
  // If the file cannot be opened the text stays empty, and the answer is NotReachable.
  std::ifstream f("/proc/net/route");
  std::stringstream text;
  text << f.rdbuf();
  // Desktops are on a local network or Wi-Fi, never a carrier connection.
  return HasDefaultRoute(text.str()) ? platform::NetworkReachability::ReachableViaLocalArea
                                     : platform::NetworkReachability::NotReachable;
}

platform::NetworkReachability ReachabilityMonitor::Current() {
  const auto now = std::chrono::steady_clock::now();
  // probed_ forces the first call to probe, whatever the clock reads.
  if (!probed_ || now - last_ >= interval_) {
    value_ = probe_();
    last_ = now;
    probed_ = true;
  }
  return value_;
}

}  // namespace trovik::sdl
