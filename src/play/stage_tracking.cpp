#include "play/stage_tracking.h"

#include <fmt/format.h>

namespace TrovikEditor {

std::string StageTrackingNumber(int stageNumber) {
  // Widened first: the magnitude of the smallest int does not fit an int.
  const long long number = stageNumber;
  return fmt::format("{}{:03d}", number < 0 ? "-" : "", number < 0 ? -number : number);
}

}  // namespace TrovikEditor
