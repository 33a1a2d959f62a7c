// The Additional Consent string, version 2: "2~<consented>~dv.<disclosed>",
// each a dot-separated list of provider ids; an id consented to is not
// repeated among the disclosed ones. Version 1 ("1~<consented>") is still read.
#include <charconv>

#include "backends/test_sdk/test_sdks.h"

namespace trovik::testsdk {

namespace {

std::string JoinIds(const std::map<int, bool>& answers, bool consented) {
  std::string out;
  for (const auto& [id, yes] : answers) {
    if (yes != consented) continue;
    if (!out.empty()) out += '.';
    out += std::to_string(id);
  }
  return out;
}

// Adds the ids of a dot-separated list; false on anything but digits and dots.
bool ReadIds(std::string_view list, bool consented, std::map<int, bool>& out) {
  while (!list.empty()) {
    const auto dot = list.find('.');
    const std::string_view item = list.substr(0, dot);
    int id = 0;
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
    if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || id < 0) return false;
    // A consented id wins over the same id listed as only disclosed.
    if (consented || !out.contains(id)) out[id] = consented;
    if (dot == std::string_view::npos) break;
    list.remove_prefix(dot + 1);
    if (list.empty()) return false;  // a trailing dot
  }
  return true;
}

}  // namespace

std::string FormatAdditionalConsent(const std::map<int, bool>& answers) {
  return "2~" + JoinIds(answers, true) + "~dv." + JoinIds(answers, false);
}

std::optional<std::map<int, bool>> ParseAdditionalConsent(std::string_view text) {
  std::map<int, bool> answers;
  if (text.starts_with("1~")) {
    if (!ReadIds(text.substr(2), true, answers)) return std::nullopt;
    return answers;
  }
  if (!text.starts_with("2~")) return std::nullopt;
  text.remove_prefix(2);
  const auto tilde = text.find('~');
  if (tilde == std::string_view::npos) return std::nullopt;
  const std::string_view consented = text.substr(0, tilde);
  std::string_view disclosed = text.substr(tilde + 1);
  if (!disclosed.starts_with("dv")) return std::nullopt;
  disclosed.remove_prefix(2);
  // "dv" alone is allowed when nothing is only disclosed.
  if (!disclosed.empty()) {
    if (disclosed.front() != '.') return std::nullopt;
    disclosed.remove_prefix(1);
  }
  if (!ReadIds(consented, true, answers) || !ReadIds(disclosed, false, answers)) return std::nullopt;
  return answers;
}

}  // namespace trovik::testsdk
