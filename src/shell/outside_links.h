// Outside addresses opened from buttons (store pages, the studio's pages, the
// privacy policy). They are settings in "Settings/OutsideLinks.json" under the
// content roots, looked up by key, never written in code.
#pragma once

#include <string>

namespace trovik {
class Engine;
}

namespace TrovikEditor {

inline constexpr const char* kOutsideLinksPath = "Settings/OutsideLinks.json";

// The address stored under key, or empty (with one error line) when the file
// or the key is missing or the value is not an http(s) address.
std::string OutsideLinkAddress(trovik::Engine& engine, const std::string& key);

// Opens the address stored under key through the platform's open-link service.
// False (with one line) when there is no address or no such service.
bool OpenOutsideLink(trovik::Engine& engine, const std::string& key);

}  // namespace TrovikEditor
