// The supported display languages. The value also indexes the per-language
// hint and answer lists of every stage.
#pragma once

#include <cstdint>

namespace TrovikEditor {

enum class LocalizeTarget : std::int32_t {
  日本 = 0,  // Japanese
  米国 = 1,  // English
  中国 = 2,  // Simplified Chinese
  台湾 = 3,  // Traditional Chinese
  韓国 = 4,  // Korean
};

inline constexpr int kLocalizeTargetCount = 5;

inline bool IsLocalizeTarget(std::int64_t v) { return v >= 0 && v < kLocalizeTargetCount; }
// "ja", "en", "zh-Hans", "zh-Hant", "ko".
const char* LocalizeTargetCode(LocalizeTarget target);

}  // namespace TrovikEditor
