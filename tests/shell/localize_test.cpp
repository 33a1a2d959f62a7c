// Language choice from the device, correction at start-up and resource lookup.
#include <gtest/gtest.h>

#include "shell/game_data.h"
#include "shell/player_profile_data.h"

namespace TrovikEditor {
namespace {

using trovik::platform::SystemLanguage;

// Fills just the two fields these tests look at; the others stay as a new LocalizeResource has
// them.
LocalizeResource Resource(LocalizeTarget t, std::string stageText = "") {
  LocalizeResource r;
  r.localizeTarget = t;
  r.stageText = std::move(stageText);
  return r;
}

// With all five targets present, CheckLocalized finds whatever the device language chose and has
// no reason to correct it.
std::vector<LocalizeResource> AllFive() {
  return {Resource(LocalizeTarget::日本), Resource(LocalizeTarget::米国), Resource(LocalizeTarget::中国),
          Resource(LocalizeTarget::台湾), Resource(LocalizeTarget::韓国)};
}

TEST(Localize, SystemLanguageMapsToTarget) {
  const std::pair<SystemLanguage, LocalizeTarget> cases[] = {
      {SystemLanguage::English, LocalizeTarget::米国},
      {SystemLanguage::Japanese, LocalizeTarget::日本},
      {SystemLanguage::Korean, LocalizeTarget::韓国},
      {SystemLanguage::ChineseSimplified, LocalizeTarget::中国},
      {SystemLanguage::ChineseTraditional, LocalizeTarget::台湾},
      {SystemLanguage::Chinese, LocalizeTarget::米国},  // no script: unknown
      {SystemLanguage::Other, LocalizeTarget::米国},
      {SystemLanguage::Unknown, LocalizeTarget::米国},
  };
  for (auto [language, target] : cases) {
    // The constructor maps the device language to a target. The check that follows must leave it
    // alone, so the value compared is the mapping itself.
    PlayerProfileData p(language);
    p.CheckLocalized(AllFive());
    EXPECT_EQ(p._target(), target) << trovik::platform::ToString(language);
  }
}

TEST(Localize, MissingLanguageFallsBackToEnglishOnce) {
  PlayerProfileData taiwan(SystemLanguage::ChineseTraditional);
  // Taiwan is absent and English is present, so the correction lands on a carried resource.
  taiwan.CheckLocalized({Resource(LocalizeTarget::日本), Resource(LocalizeTarget::米国)});
  EXPECT_EQ(taiwan._target(), LocalizeTarget::米国);
  // Without English either, the profile stays English and lookups give Japanese.
  PlayerProfileData german(SystemLanguage::Other);
  // The correction picks English without asking whether English is carried, so the target may name
  // a resource that does not exist. The lookup has to deal with that.
  german.CheckLocalized({Resource(LocalizeTarget::日本, "ja"), Resource(LocalizeTarget::韓国)});
  EXPECT_EQ(german._target(), LocalizeTarget::米国);
  GameData data;
  // Korean stands first on purpose: getting "ja" shows that the lookup falls back to Japanese by
  // target and does not simply take the first entry.
  data.localizeResources = {Resource(LocalizeTarget::韓国, "ko"), Resource(LocalizeTarget::日本, "ja")};
  ASSERT_NE(data.GetLocalizeResource(german._target()), nullptr);
  EXPECT_EQ(data.GetLocalizeResource(german._target())->stageText, "ja");
}

TEST(Localize, LookupTakesTheFirstOfDuplicatesAndCanFindNothing) {
  GameData data;
  // Two entries share a target, and list order decides between them.
  data.localizeResources = {Resource(LocalizeTarget::米国, "first"), Resource(LocalizeTarget::米国, "second")};
  EXPECT_EQ(data.GetLocalizeResource(LocalizeTarget::米国)->stageText, "first");
  // When both the wanted target and Japanese are missing the result is null, so callers have to
  // check before reading a text.
  EXPECT_EQ(data.GetLocalizeResource(LocalizeTarget::韓国), nullptr);  // neither Korean nor Japanese
}

}  // namespace
}  // namespace TrovikEditor
