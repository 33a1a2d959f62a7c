/*
 * Splits a locale name into lower-case subtags and maps the first one to a SystemLanguage; only
 * Chinese goes on to look at the later ones. The environment route first settles the message
 * locale, which can end the search as Unknown, and then lets the LANGUAGE list speak before it.
 * That route and the command-line one both end in SystemLanguageFromLocale and differ in how they
 * choose the text and treat Unknown.
 */
#include "engine/locale.h"

#include <cstdlib>
#include <vector>

namespace trovik {

using platform::SystemLanguage;

namespace {

bool IsLowerLetter(char c) { return (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (const char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

// Changes ASCII letters only, whatever C locale the process has set; other bytes pass through and
// later fail the letter tests.
std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Lower-cased subtags of a locale name without its encoding and modifier:
// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}.
std::vector<std::string> Subtags(std::string_view localeName) {
  std::string name = ToLower(localeName);
  name = name.substr(0, name.find('@'));
  name = name.substr(0, name.find('.'));
  std::vector<std::string> subtags;
  size_t start = 0;
  // Runs at least once, so even an empty name gives one (empty) subtag and callers may read the
  // first without a check.
  while (true) {
    const size_t end = name.find_first_of("_-", start);
    subtags.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return subtags;
}

bool IsCLocale(std::string_view localeName) {
  const auto subtags = Subtags(localeName);
  return subtags.size() == 1 && (subtags[0] == "c" || subtags[0] == "posix");
}

// A script returns at once, while a region is only remembered until the loop ends, so a later
// script still wins: "zh_TW_Hans" stores "tw", then returns simplified at "hans".
SystemLanguage ChineseFromSubtags(const std::vector<std::string>& subtags) {
  std::string region;
  for (size_t i = 1; i < subtags.size(); ++i) {
    const std::string& tag = subtags[i];
    if (tag.size() <= 1) break;  // an extension or private-use part follows
    if (tag.size() == 4 && AllOf(tag, IsLowerLetter)) {
      if (tag == "hans") return SystemLanguage::ChineseSimplified;
      if (tag == "hant") return SystemLanguage::ChineseTraditional;
    } else if (region.empty() && ((tag.size() == 2 && AllOf(tag, IsLowerLetter)) ||
                                  (tag.size() == 3 && AllOf(tag, IsDigit)))) {
      region = tag;
    }
  }
  if (region == "cn" || region == "sg" || region == "my") return SystemLanguage::ChineseSimplified;
  if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

// An unset variable becomes "", since a std::string cannot be built from null; unset and empty
// then count the same.
const char* GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view localeName) {
  const std::vector<std::string> subtags = Subtags(localeName);
  const std::string& language = subtags.front();
  // "c" and "posix" fail here by length (1 and 5 letters), as does an empty name.
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLowerLetter)) return SystemLanguage::Unknown;
  if (language == "en") return SystemLanguage::English;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "ko") return SystemLanguage::Korean;
  if (language == "zh") return ChineseFromSubtags(subtags);
  return SystemLanguage::Other;
}

SystemLanguage SystemLanguageFromLocaleEnvironment(const LocaleEnvironment& environment) {
  std::string_view messages = environment.lcAll;
  if (messages.empty()) messages = environment.lcMessages;
  if (messages.empty()) messages = environment.lang;
  if (messages.empty() || IsCLocale(messages)) return SystemLanguage::Unknown;

  std::string_view preferences = environment.language;
  while (!preferences.empty()) {
    const size_t colon = preferences.find(':');
    const std::string_view entry = preferences.substr(0, colon);
    // Empty entries are skipped and the first other one settles the list: in ":C:ja" the "C" gives
    // Unknown and "ja" is not tried, while "fr:ja" gives Other.
    if (!entry.empty()) {
      const SystemLanguage preferred = SystemLanguageFromLocale(entry);
      if (preferred != SystemLanguage::Unknown) return preferred;
      break;
    }
    if (colon == std::string_view::npos) break;
    preferences.remove_prefix(colon + 1);
  }
  return SystemLanguageFromLocale(messages);
}

SystemLanguage SystemLanguageFromEnvironment() {
  return SystemLanguageFromLocaleEnvironment(
      {GetEnv("LANGUAGE"), GetEnv("LC_ALL"), GetEnv("LC_MESSAGES"), GetEnv("LANG")});
}

SystemLanguage SystemLanguageFromCode(std::string_view code) {
  const SystemLanguage language = SystemLanguageFromLocale(code);
  return language == SystemLanguage::Unknown ? SystemLanguage::Other : language;
}

}  // namespace trovik
