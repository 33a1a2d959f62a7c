// One event step: a kind plus six typed parameter lists (its slots).
//
// What each slot means depends on the kind. A kind reads only its own slots; the
// other lists may be absent. Here an absent list is an empty vector: no kind
// reads anything from an empty list, so the two cannot be told apart in play, and
// a step that lacks a slot its kind needs does nothing either way.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"
#include "stage/trovik_event.h"

namespace TrovikEditor {

class LevelManager;

struct EventResourceContainer {
  TrovikEvent _event = TrovikEvent::オブジェクト生成;
  std::vector<int> _intResources;
  std::vector<float> _floatResources;
  std::vector<std::string> _stringResources;  // names of objects, items, stage records
  std::vector<trovik::Vec2> _vectorResources;
  std::vector<trovik::SpriteHandle> _spriteResources;
  std::vector<trovik::AudioClipHandle> _clipResources;

  // A step of kind 0 with no lists: the starting point of a decoded step, whose
  // lists come from the file alone.
  EventResourceContainer() = default;
  // A new step as the authoring tool makes it: the slots its kind reads, holding
  // their default values (ease 1 for a move, three names for a combine, ...).
  // Kind MAX and values outside the enumeration hold no lists.
  explicit EventResourceContainer(TrovikEvent eventResource);

  TrovikEvent Event() const { return _event; }
  void SetEvent(TrovikEvent kind) { _event = kind; }

  // Performs this step on the stage of `levelManager`. `delay` is the runner's
  // wait value (only the delay kind writes it); `eventResourceContainers` is the
  // runner's queue of steps (only the branch kinds append to it, at the back).
  // A kind outside the enumeration, and MAX, do nothing.
  void Action(LevelManager& levelManager, float& delay,
              std::vector<EventResourceContainer>& eventResourceContainers) const;

  // Steps compare equal when kind and every list are equal; sprites and clips
  // compare by resource identity.
  friend bool operator==(const EventResourceContainer&, const EventResourceContainer&) = default;
};

}  // namespace TrovikEditor
