/*
 * Looks up a web address by key in the settings record and hands it to the platform.
 * OpenOutsideLink leaves the checks on the record and the address to OutsideLinkAddress and takes
 * an empty string as the one sign of failure.
 */
#include "shell/outside_links.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/open_link.h"

namespace TrovikEditor {

namespace {

bool IsWebAddress(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }

}  // namespace

std::string OutsideLinkAddress(trovik::Engine& engine, const std::string& key) {
  auto record = engine.resources().LoadRecord(kOutsideLinksPath);
  if (!record) return {};
  const auto& json = record->json;
  // A root that is not an object cannot be searched by key, so it is treated like a missing key.
  auto it = json.is_object() ? json.find(key) : json.end();
  if (it == json.end() || !it->is_string()) {
    trovik::debug::LogError(std::string("Outside link '") + key + "' is missing from " + kOutsideLinksPath);
    return {};
  }
  std::string address = it->get<std::string>();
  if (!IsWebAddress(address)) {
    trovik::debug::LogError(std::string("Outside link '") + key + "' is not a web address: " + address);
    return {};
  }
  return address;
}

bool OpenOutsideLink(trovik::Engine& engine, const std::string& key) {
  std::string address = OutsideLinkAddress(engine, key);
  if (address.empty()) return false;
  auto* open = engine.service<trovik::platform::OpenLink>();
  if (!open) {
    trovik::debug::LogWarning("No way to open outside pages on this device: " + address);
    return false;
  }
  return open->Open(address);
}

}  // namespace TrovikEditor
