/*
 * Translates between scene members and their names by searching one table in both directions, so
 * the two functions cannot disagree.
 */
#include "shell/scene_id.h"

#include <array>
#include <utility>

namespace TrovikEditor {

namespace {

// The size must match the number of entries: a spare slot would hold value 0 with an empty name,
// and SceneIDFromName("") would return it.
constexpr std::array<std::pair<SceneID, std::string_view>, 10> kNames{{
    {SceneID::Title, "Title"},
    {SceneID::Opening, "Opening"},
    {SceneID::Load, "Load"},
    {SceneID::Select, "Select"},
    {SceneID::Game, "Game"},
    {SceneID::Ending, "Ending"},
    {SceneID::LastStageOpening, "LastStageOpening"},
    {SceneID::LastStageOpening2, "LastStageOpening2"},
    {SceneID::Ending2, "Ending2"},
    {SceneID::FinalEnding, "FinalEnding"},
}};

}  // namespace

std::string_view SceneIDName(SceneID id) {
  for (auto& [member, name] : kNames)
    if (member == id) return name;
  return {};
}

std::optional<SceneID> SceneIDFromName(std::string_view name) {
  for (auto& [member, n] : kNames)
    if (n == name) return member;
  return std::nullopt;
}

}  // namespace TrovikEditor
