// The effect of every event kind, as performed by EventResourceContainer::Action.
//
// Each effect reads only its kind's slots; a step that lacks a slot its kind
// needs does nothing. Missing targets write the lines the kinds define (or
// nothing), never fail: the runner always goes on with the next step.
//
// Sections: object search / object kinds / item kinds / stage and
// presentation kinds / branch kinds.
#pragma once

#include <string_view>
#include <vector>

#include "engine/life.h"
#include "stage/event_resource_container.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

class LevelManager;
class ItemObject;

namespace EventEffects {

using ObjectList = std::vector<trovik::Ref<StageObject>>;
using StepQueue = std::vector<EventResourceContainer>;  // the runner reads it from the front

// --- object search ----------------------------------------------------------------
// Calls `action` on the first object of `list` named `name`, and stops there;
// when the list has none, searches every object's children the same way, so
// same-named objects in different subtrees are all found. Hidden objects count.
template <class Action>
void ForEachNamedObject(const ObjectList& list, std::string_view name, Action& action) {
  for (const auto& ref : list) {
    if (StageObject* object = ref.get(); object && object->node().name() == name) {
      action(*object);
      return;
    }
  }
  for (const auto& ref : list)
    if (StageObject* object = ref.get()) ForEachNamedObject(object->ChildObjects(), name, action);
}

// The first icon of the bar named `name`, held or not; null when none.
ItemObject* FindItem(const std::vector<trovik::Ref<ItemObject>>& items, std::string_view name);

// --- object kinds -----------------------------------------------------------------
void Spawn(const EventResourceContainer& step, const ObjectList& objects);
void Translate(const EventResourceContainer& step, const ObjectList& objects);
void Destroy(const EventResourceContainer& step, const ObjectList& objects);
void PhaseChange(const EventResourceContainer& step, const ObjectList& objects);
void ChangeLayer(const EventResourceContainer& step, LevelManager& levelManager, const ObjectList& objects);
void InversionObject(const EventResourceContainer& step, const ObjectList& objects);
void RotateObject(const EventResourceContainer& step, const ObjectList& objects);

// --- item kinds -----------------------------------------------------------------
void GetItem(const EventResourceContainer& step, LevelManager& levelManager);
void Combine(const EventResourceContainer& step, LevelManager& levelManager);
void ItemDestroy(const EventResourceContainer& step, LevelManager& levelManager);

// --- stage and presentation kinds -------------------------------------------------
void GameClear(const EventResourceContainer& step, LevelManager& levelManager);
void GameOver(const EventResourceContainer& step, LevelManager& levelManager);
void Delay(const EventResourceContainer& step, float& delay);
void PlaySound(const EventResourceContainer& step, LevelManager& levelManager);
void FadeIn(const EventResourceContainer& step, LevelManager& levelManager);
void FadeOut(const EventResourceContainer& step, LevelManager& levelManager);
void ChangeStage(const EventResourceContainer& step, LevelManager& levelManager);
void ChangePlayerState(const EventResourceContainer& step, LevelManager& levelManager);

// --- branch kinds -----------------------------------------------------------------
// Each appends the chosen list of the owning object's authoring state to the
// runner's queue, once per owner found.
void BranchItem(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue);
void BranchObject(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue);
void BranchState(const EventResourceContainer& step, const ObjectList& objects, StepQueue& queue);
void BranchPlayer(const EventResourceContainer& step, LevelManager& levelManager, const ObjectList& objects,
                  StepQueue& queue);

}  // namespace EventEffects
}  // namespace TrovikEditor
