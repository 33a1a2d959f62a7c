// The record a stage is played from: the authored record with every branch
// step pointing at the object and the state that hold it, whatever was
// authored in those two slots. Play never writes into it (what an event
// changes lives on the objects), so one is made per authored record and
// shared by every build of that stage: a retry, a connected stage played
// again, the checker's fresh builds.
#pragma once

#include <memory>

#include "stage/level_data.h"

namespace TrovikEditor {

// The play form of `authored` (null for null). The last one made is kept
// while its authored record lives; asked for the same record again, it is
// handed out again instead of being made anew.
std::shared_ptr<const LevelData> PlayRecordOf(const std::shared_ptr<const LevelData>& authored);

}  // namespace TrovikEditor
