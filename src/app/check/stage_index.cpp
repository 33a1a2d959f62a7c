/*
 * Flattens the nested stage record into arrays that refer to one another by index, objects first
 * and then event lists, and answers lookups over them by name or position. The entries point into
 * the level given to the constructor, so that level must outlive the index and stay unchanged.
 * Names are looked up in two ways: one follows the level-by-level rule by which a step picks its
 * objects, the other gathers every object of the name.
 */
#include "app/check/stage_index.h"

#include <fmt/format.h>

namespace trovik::check {

using TrovikEditor::TrovikEventTrigger;

std::string ListEntry::StepPath(size_t step) const {
  return object < 0 ? fmt::format("{}[{}]", path, step) : fmt::format("{}._events[{}]", path, step);
}

StageIndex::StageIndex(const TrovikEditor::LevelData& l) : level(l) {
  // The start list goes in first, so it is always index 0. Its object is -1 and its data null:
  // loops that read data start at 1 or test object first.
  lists.push_back({-1, 0, 0, nullptr, &level._startEventContainers, "_startEventContainers"});
  Add(level._stageObjects, -1, "_stageObjects", 0);
  for (size_t o = 0; o < objects.size(); ++o) {
    const auto& states = objects[o].data->_stageObjectEventResource;
    for (size_t s = 0; s < states.size(); ++s)
      for (size_t k = 0; k < states[s]._eventResources.size(); ++k) {
        const auto& list = states[s]._eventResources[k];
        lists.push_back({static_cast<int>(o), static_cast<int>(s), static_cast<int>(k), &list, &list._events,
                         fmt::format("{}._stageObjectEventResource[{}]._eventResources[{}]", objects[o].path, s, k)});
      }
  }
}

void StageIndex::Add(const std::vector<TrovikEditor::StageObjectData>& list, int parent, const std::string& prefix,
                     float parentX) {
  for (size_t i = 0; i < list.size(); ++i) {
    // Taken before the push, this is the index the new object gets. Its descendants are appended
    // later, which keeps every parent ahead of its children.
    const int at = static_cast<int>(objects.size());
    // Offsets add up along the parents: a child at -3 under a parent at 3 gets 0, the value the
    // reach check takes as no screen move.
    const float x = parentX + list[i]._position.x;
    objects.push_back({&list[i], fmt::format("{}[{}]", prefix, i), parent, {}, x});
    if (parent < 0)
      topLevel.push_back(at);
    else
      objects[static_cast<size_t>(parent)].children.push_back(at);
    // The recursion grows `objects` and may move its storage, so entries are looked up by index
    // again instead of being held by reference across the call.
    Add(list[i].childObjects, at, objects[static_cast<size_t>(at)].path + ".childObjects", x);
  }
}

// The rule of the object kinds: on one level the first of the name is the
// one; only when the level has none is every subtree below it searched.
void StageIndex::Search(const std::vector<int>& level, std::string_view name, std::vector<int>& out) const {
  for (int o : level)
    if (objects[static_cast<size_t>(o)].data->_name == name) {
      out.push_back(o);
      return;
    }
  for (int o : level) Search(objects[static_cast<size_t>(o)].children, name, out);
}

std::vector<int> StageIndex::FindObjects(std::string_view name) const {
  std::vector<int> out;
  Search(topLevel, name, out);
  return out;
}

std::vector<int> StageIndex::ObjectsNamed(std::string_view name) const {
  std::vector<int> out;
  for (size_t o = 0; o < objects.size(); ++o)
    if (objects[o].data->_name == name) out.push_back(static_cast<int>(o));
  return out;
}

std::optional<int> StageIndex::FindItem(std::string_view name) const {
  for (size_t i = 0; i < level._stageItems.size(); ++i)
    if (level._stageItems[i]._name == name) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> StageIndex::ListOf(int object, int state, int list) const {
  // A state or list number that the object lacks, negative ones included, matches no entry and
  // gives none.
  for (size_t i = 1; i < lists.size(); ++i)
    if (lists[i].object == object && lists[i].state == state && lists[i].list == list) return static_cast<int>(i);
  return std::nullopt;
}

std::string StageIndex::ObjectLabel(int object) const {
  return fmt::format("\"{}\"", objects[static_cast<size_t>(object)].data->_name);
}

std::string StageIndex::ListLabel(int list) const {
  const ListEntry& l = lists[static_cast<size_t>(list)];
  if (l.object < 0) return "the start list";
  const char* trigger = "list";
  switch (l.data->_trigger) {
    case TrovikEventTrigger::なし: trigger = "branch list"; break;
    case TrovikEventTrigger::タップ: trigger = "tap"; break;
    case TrovikEventTrigger::ドラッグ: trigger = "drop"; break;
    case TrovikEventTrigger::画面遷移: trigger = "screen move"; break;
  }
  return fmt::format("{} {} (state {}, list {})", ObjectLabel(l.object), trigger, l.state, l.list);
}

std::string StageIndex::ItemPath(size_t item) { return fmt::format("_stageItems[{}]", item); }

}  // namespace trovik::check
