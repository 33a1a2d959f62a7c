// The player profile: the display language of this run, chosen from the
// device's system language and corrected against the languages the game carries.
#pragma once

#include <vector>

#include "platform/device.h"
#include "shell/localize_resource.h"
#include "shell/localize_target.h"

namespace TrovikEditor {

class PlayerProfileData {
 public:
  static inline LocalizeTarget DefaltTarget = LocalizeTarget::米国;

  explicit PlayerProfileData(trovik::platform::SystemLanguage systemLanguage);

  LocalizeTarget _target() const { return target_; }
  // Falls back to the default language when the game has no resource for the
  // chosen one. Not repeated: without an English resource the target stays English.
  void CheckLocalized(const std::vector<LocalizeResource>& localizedResources);

 private:
  LocalizeTarget target_ = DefaltTarget;
};

LocalizeTarget LocalizeTargetFromSystemLanguage(trovik::platform::SystemLanguage language);

}  // namespace TrovikEditor
