#include "backends/web/web_open_link.h"

#include <emscripten.h>

#include "backends/sdl/desktop_open_link.h"
#include "engine/log.h"

// clang-format off
EM_JS(int, trovik_open_tab, (const char* address), {
  var w = window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  // With noopener the browser returns null even when the tab opened.
  return 1;
});
// clang-format on

namespace trovik::web {

bool WebOpenLink::Open(const std::string& address) {
  if (!sdl::IsOpenableWebAddress(address)) {
    debug::LogWarning("OpenLink: refused \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  trovik_open_tab(address.c_str());
  debug::Log("OpenLink: opened " + address + " in a new tab");
  return true;
}

}  // namespace trovik::web
