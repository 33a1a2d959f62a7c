// The game's scenes by their position in the build's scene list. The value of
// a member is the scene's build index; index 0, the SDK start-up scene, has no
// member because no screen of the game returns to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace TrovikEditor {

enum class SceneID : std::int32_t {
  Title = 1,
  Opening = 2,
  Load = 3,
  Select = 4,
  Game = 5,
  // The cutscene points are the game data's; the defaults are in comments.
  Ending = 6,             // after the stage numbered 30
  LastStageOpening = 7,   // before the stage at index 29
  LastStageOpening2 = 8,  // before index 71 in the stage flow, index 59 from stage select
  Ending2 = 9,            // after the stage numbered 72
  FinalEnding = 10,       // after the stage the game data names (none by default)
};

inline constexpr int BuildIndex(SceneID id) { return static_cast<int>(id); }

// "Title", "Game", ...; empty for a value that is no member.
std::string_view SceneIDName(SceneID id);
// The member of that exact name, or none.
std::optional<SceneID> SceneIDFromName(std::string_view name);

}  // namespace TrovikEditor
