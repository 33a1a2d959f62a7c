// The check of an outside address, apart from the launcher: the browser build
// opens links through the page and uses the same rule.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "backends/sdl/desktop_open_link.h"

namespace trovik::sdl {

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char p, char c) {
    return p == std::tolower(static_cast<unsigned char>(c));
  });
}

}  // namespace

bool IsOpenableWebAddress(const std::string& address) {
  std::size_t rest = 0;
  if (StartsWithNoCase(address, "https://"))
    rest = 8;
  else if (StartsWithNoCase(address, "http://"))
    rest = 7;
  else
    return false;
  // A host must follow: not empty, not straight into a path or a query.
  if (rest >= address.size() || address[rest] == '/' || address[rest] == '?' || address[rest] == '#') return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace trovik::sdl
