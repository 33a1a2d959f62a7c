// A decoded stage record laid out for checking: every object, event list and
// step with its field path, and the name searches the event kinds use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/level_data.h"

namespace trovik::check {

struct ObjectEntry {
  const TrovikEditor::StageObjectData* data = nullptr;
  std::string path;  // "_stageObjects[0].childObjects[2]"
  int parent = -1;   // index into StageIndex::objects, -1 at top level
  std::vector<int> children;
  float accumulatedX = 0;  // x below the stage root (the screen-move side rule)
};

// One event list: an object state's entry of `_eventResources`, or the start list.
struct ListEntry {
  int object = -1;  // -1: the stage's start list
  int state = 0;
  int list = 0;
  const TrovikEditor::EventResources* data = nullptr;  // null for the start list
  const std::vector<TrovikEditor::EventResourceContainer>* events = nullptr;
  std::string path;  // of the list ("..._eventResources[2]", or "_startEventContainers")
  std::string StepPath(size_t step) const;
};

class StageIndex {
 public:
  explicit StageIndex(const TrovikEditor::LevelData& level);

  const TrovikEditor::LevelData& level;
  std::vector<ObjectEntry> objects;  // depth first, each parent before its children
  std::vector<int> topLevel;
  std::vector<ListEntry> lists;  // lists[0] is the start list

  // The objects a step naming `name` acts on, as the object search does: the
  // first of that name on a level, else every subtree below it.
  std::vector<int> FindObjects(std::string_view name) const;
  // Every object of that name, found by a step or not.
  std::vector<int> ObjectsNamed(std::string_view name) const;
  // The icon a step naming `name` acts on: the first in bar order.
  std::optional<int> FindItem(std::string_view name) const;
  // The list entry of object o, state s, list k; none when it does not exist.
  std::optional<int> ListOf(int object, int state, int list) const;
  // Human label of an object, a list.
  std::string ObjectLabel(int object) const;
  std::string ListLabel(int list) const;
  // The path of an item of the bar.
  static std::string ItemPath(size_t item);

 private:
  void Add(const std::vector<TrovikEditor::StageObjectData>& list, int parent, const std::string& prefix,
           float parentX);
  void Search(const std::vector<int>& level, std::string_view name, std::vector<int>& out) const;
};

}  // namespace trovik::check
