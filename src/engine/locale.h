// The device language from locale names: POSIX locales ("ja_JP.UTF-8",
// "zh_TW", "C") and language tags ("en-GB", "zh-Hant", "zh_Hans_CN").
#pragma once

#include <string>
#include <string_view>

#include "platform/device.h"

namespace trovik {

// Case-insensitive; ".encoding" and "@modifier" are ignored. For Chinese a
// script subtag (Hans, Hant) decides, else the region (CN, SG, MY simplified;
// TW, HK, MO traditional), else the result is plain Chinese. "C", "POSIX", an
// empty or unparsable name give Unknown; any other language gives Other.
platform::SystemLanguage SystemLanguageFromLocale(std::string_view localeName);

// The locale variables of a process, as far as the language is concerned.
struct LocaleEnvironment {
  std::string language;    // LANGUAGE: colon-separated preference list
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

// The message locale is the first set one of LC_ALL, LC_MESSAGES, LANG. When it
// is unset, "C" or "POSIX" the language is Unknown and LANGUAGE is ignored, as
// gettext does. Otherwise the first entry of LANGUAGE wins when it names a
// language; else the message locale decides.
platform::SystemLanguage SystemLanguageFromLocaleEnvironment(const LocaleEnvironment& environment);
// The same, read from this process's environment.
platform::SystemLanguage SystemLanguageFromEnvironment();

// A language chosen on the command line: "ja", "en", "ko", "zh-Hans", "zh-Hant",
// "zh" (full locale names work too). Anything not understood gives Other.
platform::SystemLanguage SystemLanguageFromCode(std::string_view code);

}  // namespace trovik
