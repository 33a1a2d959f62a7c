// The runtime side of one authored stage object: the node the player sees and
// taps. It holds the current state number, shows that state's picture,
// alternates the two pictures of a two-picture state (counted in its level
// manager's table, picture_alternation.h), and starts the first matching list
// of its current state on a tap, a drop or the end of a pan.
//
// Its record lives in the run-time copy of the stage record, which it shares
// ownership of, so it can never read a freed record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/math.h"
#include "stage/item_use_object.h"
#include "stage/level_data.h"
#include "stage/picture_alternation.h"

namespace trovik {
class Node;
}

namespace TrovikEditor {

class LevelManager;

class StageObject : public trovik::Component, public IItemUseObject {
 public:
  StageObject() = default;
  ~StageObject() override;
  // A copy's values leave the alternation slot with this object: the copy
  // takes none (so its end frees none), and taking values back keeps it.
  std::unique_ptr<trovik::Component> CopyValues() const override;
  void TakeValues(const trovik::Component& copy) override;
  bool CopyValuesInto(trovik::Component& copy) const override;

  // Set-up at stage build: names, shows or hides, places and sizes the node
  // under `parent` and gives it its first picture. `objectData` is part of
  // the stage's play record (play_record.h), shared by every build of it.
  void Initialize(std::shared_ptr<const StageObjectData> objectData, trovik::Ref<LevelManager> levelManager,
                  trovik::Node& parent, trovik::Color stageColor);

  void Start() override;

  // --- input and triggers --------------------------------------------------------
  std::uint8_t pointerEvents() const override { return static_cast<std::uint8_t>(trovik::PointerEventKind::Click); }
  void OnPointerClick(const trovik::PointerEvent& event) override;
  bool UseItem(const StageItemData& stageItemData) override;
  // After a pan: offers the first screen-move list when the object's
  // accumulated x and the stage's x lie on the same side of 0, then recurses
  // into every child (shown or not).
  void MoveStage(trovik::Node& stage, trovik::Vec3 position);

  // --- changes made by event steps -------------------------------------------------
  void ChangeState(int num);
  void SetActive(bool value);
  bool activeSelf() const;

  // --- state ---------------------------------------------------------------------
  int State() const { return _state; }
  void SetState(int state) {
    _state = state;
    CacheAlternation();
  }
  bool HasObjectData() const { return _objectData != nullptr; }
  const StageObjectData& ObjectData() const { return *_objectData; }
  // The layer the sort goes by: the authored one until a step changes it.
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  std::vector<trovik::Ref<StageObject>>& ChildObjects() { return _childObjects; }
  const std::vector<trovik::Ref<StageObject>>& ChildObjects() const { return _childObjects; }
  // Which of the two alternating pictures is up (0 or 1).
  int SpriteNumber() const { return _alternation ? _alternation->PictureNumber(_alternationSlot) : 0; }
  // Time counted towards the next picture swap.
  float AnimationTimer() const { return _alternation ? _alternation->Count(_alternationSlot) : 0; }

  // The current state, or null while `_state` names a state the object lacks.
  const StageObjectEventResources* CurrentState() const;
  // The first list of the current state with this trigger, or null.
  const EventResources* FirstList(TrovikEventTrigger trigger) const;

 private:
  friend class PictureAlternation;
  // Only for the copies of values (CopyValues, CopyValuesInto, TakeValues):
  // a plain copy would share the slot.
  StageObject(const StageObject&) = default;
  StageObject& operator=(const StageObject&) = default;
  void StartList(const EventResources& list);
  // Copies the current state's two alternating pictures (if it has exactly
  // two) into the alternation table, so that a swap does not look into the record.
  void CacheAlternation();

  int _state = 0;
  std::shared_ptr<PictureAlternation> _alternation;
  PictureAlternation::Slot _alternationSlot = 0;
  int _layer = 0;
  std::shared_ptr<const StageObjectData> _objectData;
  std::vector<trovik::Ref<StageObject>> _childObjects;
  trovik::Ref<LevelManager> _levelManager;
};

}  // namespace TrovikEditor
