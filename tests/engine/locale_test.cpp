/*
 * Checks how locale strings turn into a system language along three routes: a single locale name,
 * a set of locale environment variables, and a short language code. The first two report Unknown
 * when no usable language is given and Other for a language without a value of its own, while the
 * code route answers Other in both situations. Each route is driven by a table of inputs and
 * expected results, so a new rule usually needs only a new row. A last test pins the text of some
 * platform enumeration values.
 */
#include "engine/locale.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace trovik {
namespace {

using platform::SystemLanguage;

// Shared by the locale name table and the command line table, whose expectations differ for the
// same text: "C" is Unknown in the first and Other in the second.
struct NameCase {
  std::string name;
  SystemLanguage expected;
};

TEST(LocaleTest, LocaleNamesAndTagsMapToSystemLanguages) {
  // Letter case, the codeset after the dot and the modifier after the at sign make no difference.
  // For Chinese a script decides first, then the region: "zh-Hans-HK" is simplified although
  // "zh_HK" is traditional. With neither, or with a region like US that settles nothing, the
  // result is plain Chinese.
  const std::vector<NameCase> cases = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ja", SystemLanguage::Japanese},
      {"JA_jp.eucJP", SystemLanguage::Japanese},
      {"en_US", SystemLanguage::English},
      {"en", SystemLanguage::English},
      {"en-GB", SystemLanguage::English},
      {"en_IE.UTF-8@euro", SystemLanguage::English},
      {"ko_KR", SystemLanguage::Korean},
      {"ko-KR", SystemLanguage::Korean},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_Hans_CN", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // script wins over region
      {"ZH-HANS-TW", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // script wins over region
      {"zh-yue-HK", SystemLanguage::ChineseTraditional},   // extended language subtag skipped
      {"zh", SystemLanguage::Chinese},
      {"zh.UTF-8", SystemLanguage::Chinese},
      {"zh-US", SystemLanguage::Chinese},
      {"zh-x-hant", SystemLanguage::Chinese},  // private use carries no script
      {"fr_FR", SystemLanguage::Other},
      {"de", SystemLanguage::Other},
      {"jav", SystemLanguage::Other},  // a three-letter code is not "ja"
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"_JP", SystemLanguage::Unknown},
      {"english", SystemLanguage::Unknown},
  };
  for (const NameCase& c : cases) {
    // The failure message shows the quoted input and the language it gave, so an empty name can
    // still be recognised.
    EXPECT_EQ(SystemLanguageFromLocale(c.name), c.expected)
        << '"' << c.name << "\" gave " << platform::ToString(SystemLanguageFromLocale(c.name));
  }
}

TEST(LocaleTest, EnvironmentFollowsGettextPrecedence) {
  struct EnvironmentCase {
    const char* what;
    LocaleEnvironment environment;
    SystemLanguage expected;
  };
  // The four strings stand for LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order. The first
  // non-empty one of the last three is the locale; LANGUAGE, a list split at colons, overrides it
  // unless the locale is missing or a C locale. In "C:ja" the first entry is unusable, so the
  // result comes from LANG and not from "ja".
  const std::vector<EnvironmentCase> cases = {
      {"nothing set", {}, SystemLanguage::Unknown},
      {"LANG only", {"", "", "", "ja_JP.UTF-8"}, SystemLanguage::Japanese},
      {"LC_MESSAGES over LANG", {"", "", "ko_KR.UTF-8", "ja_JP.UTF-8"}, SystemLanguage::Korean},
      {"LC_ALL over both", {"", "zh_TW.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8"}, SystemLanguage::ChineseTraditional},
      {"LANGUAGE first entry wins", {"zh_CN:en", "", "", "en_US.UTF-8"}, SystemLanguage::ChineseSimplified},
      {"LANGUAGE empty entries skipped", {"::ja:en", "", "", "en_US.UTF-8"}, SystemLanguage::Japanese},
      {"LANGUAGE ignored in the C locale", {"ja", "C", "", "en_US.UTF-8"}, SystemLanguage::Unknown},
      {"LANGUAGE ignored without a locale", {"ja", "", "", ""}, SystemLanguage::Unknown},
      {"LANGUAGE ignored in C.UTF-8", {"ja", "", "", "C.UTF-8"}, SystemLanguage::Unknown},
      {"unusable LANGUAGE falls back", {"C:ja", "", "", "ko_KR"}, SystemLanguage::Korean},
  };
  for (const EnvironmentCase& c : cases) {
    EXPECT_EQ(SystemLanguageFromLocaleEnvironment(c.environment), c.expected) << c.what;
  }
}

TEST(LocaleTest, CommandLineCodes) {
  // Anything not recognised gives Other, including the empty string, so this route does not tell a
  // missing code from an unsupported one.
  const std::vector<NameCase> cases = {
      {"ja", SystemLanguage::Japanese},
      {"en", SystemLanguage::English},
      {"ko", SystemLanguage::Korean},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"fr", SystemLanguage::Other},
      {"C", SystemLanguage::Other},
      {"", SystemLanguage::Other},
      {"klingon", SystemLanguage::Other},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(SystemLanguageFromCode(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(LocaleTest, EnumerationNames) {
  // The names are C strings, so the STREQ form compares their characters; a plain EXPECT_EQ would
  // compare pointers.
  EXPECT_STREQ(platform::ToString(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_STREQ(platform::ToString(SystemLanguage::Unknown), "Unknown");
  EXPECT_STREQ(platform::ToString(platform::NetworkReachability::NotReachable), "NotReachable");
  EXPECT_STREQ(platform::ToString(platform::NetworkReachability::ReachableViaLocalArea), "ReachableViaLocalArea");
  EXPECT_STREQ(platform::ToString(platform::RuntimePlatform::Android), "Android");
  EXPECT_STREQ(platform::ToString(platform::RuntimePlatform::Headless), "Headless");
}

}  // namespace
}  // namespace trovik
