/*
 * Turns stored trigger and layer numbers into names through tables whose sizes also set the valid
 * ranges, and picks an object's first picture.
 */
#include "stage/level_data.h"

#include <array>

namespace TrovikEditor {

namespace {

// Indexed by the enum's value, so the order must match TrovikEventTrigger.
constexpr std::array<std::string_view, 4> kTriggerNames = {"なし", "タップ", "ドラッグ", "画面遷移"};
// With no layer 5, index 4 is レイヤー６ and index 5 is レイヤー４.
constexpr std::array<std::string_view, 9> kLayerNames = {
    "レイヤー１０", "レイヤー９", "レイヤー８", "レイヤー７", "レイヤー６",
    "レイヤー４",   "レイヤー３", "レイヤー２", "レイヤー１",
};

}  // namespace

bool IsTrovikEventTriggerValue(std::int64_t value) {
  return value >= 0 && value < static_cast<std::int64_t>(kTriggerNames.size());
}

bool IsLayerNumberValue(std::int64_t value) {
  return value >= 0 && value < static_cast<std::int64_t>(kLayerNames.size());
}

std::string_view TrovikEventTriggerName(TrovikEventTrigger trigger) {
  const auto value = static_cast<std::int64_t>(trigger);
  return IsTrovikEventTriggerValue(value) ? kTriggerNames[static_cast<size_t>(value)] : std::string_view{};
}

std::string_view LayerNumberName(LayerNumber layer) {
  const auto value = static_cast<std::int64_t>(layer);
  return IsLayerNumberValue(value) ? kLayerNames[static_cast<size_t>(value)] : std::string_view{};
}

// Both lists are checked, outer one first, because front() on an empty vector is undefined.
trovik::SpriteHandle StageObjectData::FirstStateSprite() const {
  if (_stageObjectEventResource.empty() || _stageObjectEventResource.front()._sprites.empty()) return nullptr;
  return _stageObjectEventResource.front()._sprites.front();
}

}  // namespace TrovikEditor
