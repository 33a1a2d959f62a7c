// The outside links settings (Settings/OutsideLinks.json): every key the game
// opens looked up, and the address handed to the desktop's link opener, which
// must pass on only plain http(s) addresses.
#include <cctype>

#include "backends/sdl/desktop_open_link.h"
#include "fuzz_support.h"
#include "shell/outside_links.h"

namespace {

bool PlainWebAddress(const std::string& a) {
  std::string lower;
  for (const char c : a.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("https://", 0) != 0 && lower.rfind("http://", 0) != 0) return false;
  for (const char c : a) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::Engine& engine = trovik::fuzz::SharedEngine();
  trovik::fuzz::WriteContent(TrovikEditor::kOutsideLinksPath, data, size);
  trovik::sdl::DesktopOpenLink opener([](const std::string& address, std::string&) {
    if (!PlainWebAddress(address)) trovik::fuzz::Fail("handed to the browser: " + address);
    return true;
  });
  for (const char* key : {"reviewStorePage", "studioWebPage", "studioFollowPage", "privacyPolicy", "siblingGooglePlay",
                          "siblingAppleStore", "finalEndingFollowPage", ""}) {
    const std::string address = TrovikEditor::OutsideLinkAddress(engine, key);
    if (!address.empty()) (void)opener.Open(address);
  }
  return 0;
}
