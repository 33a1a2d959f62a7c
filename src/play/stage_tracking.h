// How a stage number is written in the names of analytics events
// ("ViewHint:Stage007", "ViewAnswer:Stage012_2").
#pragma once

#include <string>

namespace TrovikEditor {

// Three digits at least, zero-padded after the sign: 7 -> "007", -7 -> "-007",
// 1234 -> "1234". The sign does not count towards the three digits.
std::string StageTrackingNumber(int stageNumber);

}  // namespace TrovikEditor
