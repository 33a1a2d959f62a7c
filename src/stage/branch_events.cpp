// Branch kinds: test a condition, then append one of two lists of the owning
// object's authoring state to the runner's queue.
#include "engine/engine.h"
#include "play/level_manager.h"
#include "stage/event_effects.h"
#include "stage/player_object.h"

namespace TrovikEditor::EventEffects {

namespace {

// Slots every branch reads: owner name (string 0), owner state (int 0), the
// list index when the condition holds (int 1) and otherwise (int 2).
bool HasBranchSlots(const EventResourceContainer& step, size_t strings, size_t ints) {
  return step._stringResources.size() >= strings && step._intResources.size() >= ints;
}

// Appends the chosen list of each owner found; `holds` is evaluated per owner.
template <class Condition>
void Branch(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue, Condition holds) {
  const int ownerState = step._intResources[0];
  const int whenTrue = step._intResources[1];
  const int whenFalse = step._intResources[2];
  auto each = [&](StageObject& owner) {
    const int index = holds() ? whenTrue : whenFalse;
    const auto& states = owner.ObjectData()._stageObjectEventResource;
    if (ownerState < 0 || static_cast<size_t>(ownerState) >= states.size()) return;
    const auto& lists = states[static_cast<size_t>(ownerState)]._eventResources;
    if (index < 0 || static_cast<size_t>(index) >= lists.size()) return;
    // Copied out before appending: the chosen list may be the one this step
    // stands in, and the queue keeps its own steps.
    const auto& events = lists[static_cast<size_t>(index)]._events;
    queue.insert(queue.end(), events.begin(), events.end());
  };
  ForEachNamedObject(objects, step._stringResources[0], each);
}

// A shown node of that name anywhere in the scene (the node and every ancestor shown).
trovik::Node* FindShown(std::string_view name) {
  trovik::Engine* engine = trovik::Engine::Current();
  return engine ? engine->FindVisible(name) : nullptr;
}

bool ShownNodeNamed(const std::string& name) {
  const trovik::Node* node = FindShown(name);
  return node && node->activeSelf();
}

}  // namespace

void BranchItem(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue) {
  if (!HasBranchSlots(step, 2, 3)) return;
  const std::string& tested = step._stringResources[1];
  Branch(step, objects, queue, [&] { return ShownNodeNamed(tested); });
}

void BranchObject(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue) {
  BranchItem(step, objects, queue);
}

void BranchState(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue) {
  if (!HasBranchSlots(step, 2, 4)) return;
  const std::string& tested = step._stringResources[1];
  const int state = step._intResources[3];
  Branch(step, objects, queue, [&] {
    const trovik::Node* node = FindShown(tested);
    const StageObject* object = node ? node->GetComponent<StageObject>() : nullptr;
    return object && object->State() == state;
  });
}

void BranchPlayer(const EventResourceContainer& step, LevelManager& levelManager, const ObjectList& objects,
                  StepQueue& queue) {
  if (!HasBranchSlots(step, 1, 4)) return;
  const int state = step._intResources[3];
  Branch(step, objects, queue, [&] {
    const PlayerObject* player = levelManager.Player();
    return player && player->State() == state;
  });
}

}  // namespace TrovikEditor::EventEffects

