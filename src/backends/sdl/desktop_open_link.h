// Opening outside addresses on the desktop: the default browser, through
// SDL_OpenURL (xdg-open on Linux, started directly with the address as its one
// argument, never through a shell). Only http and https addresses are handed
// on; anything else (file:, javascript:, a bare word, a control character) is
// refused with a warning, so content can never make the desktop run something.
#pragma once

#include <functional>
#include <string>

#include "platform/open_link.h"

namespace trovik::sdl {

// Whether `address` is a web address safe to hand to the browser: "http://" or
// "https://" (any letter case) followed by a host, and no spaces or control
// characters anywhere.
bool IsOpenableWebAddress(const std::string& address);

class DesktopOpenLink : public platform::OpenLink {
 public:
  // Hands an address to the system; false with `error` filled on failure.
  using Launcher = std::function<bool(const std::string& address, std::string& error)>;

  // The default launcher is SDL_OpenURL.
  DesktopOpenLink();
  explicit DesktopOpenLink(Launcher launcher) : launch_(std::move(launcher)) {}

  bool Open(const std::string& address) override;

 private:
  Launcher launch_;
};

}  // namespace trovik::sdl
