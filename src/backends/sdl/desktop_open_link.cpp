/*
 * Opening an address takes two stages: a filter that only lets web addresses through, then a
 * replaceable launcher that hands the address to the system and fills an error text on failure.
 * The default launcher wraps SDL_OpenURL, and a caller-supplied one sits behind the same filter.
 * Either way the outcome is logged and returned as a bool.
 */
#include "backends/sdl/desktop_open_link.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "backends/sdl/sdl_runtime.h"
#include "engine/log.h"

namespace trovik::sdl {

namespace {

// Whether a program is on the PATH. SDL_OpenURL starts xdg-open in a process
// of its own and cannot tell that it is missing.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    // "/usr/bin::/bin" splits into "/usr/bin", "" and "/bin"; the empty entry, which a shell would
    // read as the current directory, is skipped.
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

DesktopOpenLink::DesktopOpenLink()
    : launch_([](const std::string& address, std::string& error) {
#if defined(__linux__)
        if (!OnPath("xdg-open")) {
          error = "xdg-open is not installed (Debian package xdg-utils)";
          return false;
        }
#endif
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        error = LastSdlError();
        return false;
      }) {}

bool DesktopOpenLink::Open(const std::string& address) {
  if (!IsOpenableWebAddress(address)) {
    debug::LogWarning("OpenLink: refused \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  std::string error;
  // Calling an empty std::function throws, so launch_ is tested first; error then stays empty in
  // the log line.
  if (!launch_ || !launch_(address, error)) {
    debug::LogError("OpenLink: cannot open " + address + " in the browser: " + error);
    return false;
  }
  debug::Log("OpenLink: opened " + address + " in the browser");
  return true;
}

}  // namespace trovik::sdl
