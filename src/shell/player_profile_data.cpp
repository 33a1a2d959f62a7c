/*
 * Maps the device's system language to a display language, and a display language to its code. The
 * constructor stores the mapped target unchecked; CheckLocalized may replace it once the list of
 * carried resources is known.
 */
#include "shell/player_profile_data.h"

#include <algorithm>

namespace TrovikEditor {

using trovik::platform::SystemLanguage;

LocalizeTarget LocalizeTargetFromSystemLanguage(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return LocalizeTarget::米国;
    case SystemLanguage::Japanese: return LocalizeTarget::日本;
    case SystemLanguage::Korean: return LocalizeTarget::韓国;
    case SystemLanguage::ChineseSimplified: return LocalizeTarget::中国;
    case SystemLanguage::ChineseTraditional: return LocalizeTarget::台湾;
    // DefaltTarget is a mutable static, so the result follows its value at the time of the call.
    default: return PlayerProfileData::DefaltTarget;  // Chinese without a script too
  }
}

PlayerProfileData::PlayerProfileData(SystemLanguage systemLanguage)
    : target_(LocalizeTargetFromSystemLanguage(systemLanguage)) {}

void PlayerProfileData::CheckLocalized(const std::vector<LocalizeResource>& localizedResources) {
  // An empty list matches nothing, so it leads to the default as well.
  const bool carried = std::any_of(localizedResources.begin(), localizedResources.end(),
                                   [&](const LocalizeResource& r) { return r.localizeTarget == target_; });
  if (!carried) target_ = DefaltTarget;
}

const char* LocalizeTargetCode(LocalizeTarget target) {
  switch (target) {
    case LocalizeTarget::日本: return "ja";
    case LocalizeTarget::米国: return "en";
    case LocalizeTarget::中国: return "zh-Hans";
    case LocalizeTarget::台湾: return "zh-Hant";
    case LocalizeTarget::韓国: return "ko";
  }
  // Reached by a value that no case names, so the caller gets a usable code and not a null
  // pointer.
  return "en";
}

}  // namespace TrovikEditor
