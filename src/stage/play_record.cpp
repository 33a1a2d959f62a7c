/*
 * Copies an authored record, rewrites the branch steps in the copy through the whole object tree,
 * and keeps the latest copy in one process-wide slot guarded by a mutex.
 */
#include "stage/play_record.h"

#include <mutex>

#include "stage/trovik_event.h"

namespace TrovikEditor {

namespace {

void PointBranchStepsAtTheirOwners(StageObjectData& object) {
  auto& states = object._stageObjectEventResource;
  for (size_t i = 0; i < states.size(); ++i)
    for (auto& list : states[i]._eventResources)
      for (auto& step : list._events) {
        if (!IsBranchKind(step._event)) continue;
        // A branch step in state 2 of object "door" gets 2 and "door" in its first slots. An empty
        // list stays empty, as no slot is added.
        if (!step._intResources.empty()) step._intResources[0] = static_cast<int>(i);
        if (!step._stringResources.empty()) step._stringResources[0] = object._name;
      }
  for (auto& child : object.childObjects) PointBranchStepsAtTheirOwners(child);
}

struct Kept {
  std::mutex mutex;
  // Weak, so the slot does not prolong the authored record's life, and a new record at a reused
  // address cannot match an expired one.
  std::weak_ptr<const LevelData> authored;
  std::shared_ptr<const LevelData> play;
};

Kept& KeptRecord() {
  static Kept kept;
  return kept;
}

}  // namespace

std::shared_ptr<const LevelData> PlayRecordOf(const std::shared_ptr<const LevelData>& authored) {
  if (!authored) return nullptr;
  Kept& kept = KeptRecord();
  std::lock_guard lock(kept.mutex);
  // The same record, still alive (an expired one locks to null): a record is
  // never changed once decoded.
  if (kept.play && kept.authored.lock() == authored) return kept.play;
  auto play = std::make_shared<LevelData>(*authored);
  for (auto& object : play->_stageObjects) PointBranchStepsAtTheirOwners(object);
  kept.authored = authored;
  kept.play = play;
  return play;
}

}  // namespace TrovikEditor
