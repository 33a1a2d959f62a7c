// The runtime side of one authored stage object: the node the player sees and
// taps. It holds the current state number, shows that state's picture,
// alternates the two pictures of a two-picture state, and starts the first
// matching list of its current state on a tap, a drop or the end of a pan.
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

namespace trovik {
class Node;
}

namespace TrovikEditor {

class LevelManager;

class StageObject : public trovik::Component, public IItemUseObject {
 public:
  // Set-up at stage build: names, shows or hides, places and sizes the node
  // under `parent` and gives it its first picture. `objectData` is part of
  // the stage's play record (play_record.h), shared by every build of it.
  void Initialize(std::shared_ptr<const StageObjectData> objectData, trovik::Ref<LevelManager> levelManager,
                  trovik::Node& parent, trovik::Color stageColor);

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

  // Picture alternation of a two-picture state.
  void Update(float deltaTime) override;

  // --- state ---------------------------------------------------------------------
  int State() const { return _state; }
  void SetState(int state) {
    _state = state;
    CacheAlternation();
  }
  const StageObjectData& ObjectData() const { return *_objectData; }
  // The layer the sort goes by: the authored one until a step changes it.
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  std::vector<trovik::Ref<StageObject>>& ChildObjects() { return _childObjects; }
  const std::vector<trovik::Ref<StageObject>>& ChildObjects() const { return _childObjects; }
  int SpriteNumber() const { return _spriteNumber; }
  float AnimationTimer() const { return _animationTimer; }

  // The current state, or null while `_state` names a state the object lacks.
  const StageObjectEventResources* CurrentState() const;
  // The first list of the current state with this trigger, or null.
  const EventResources* FirstList(TrovikEventTrigger trigger) const;

 private:
  void StartList(const EventResources& list);
  // Copies the current state's two alternating pictures (if it has exactly
  // two) out of the record, so that the per-frame update stays in this object.
  void CacheAlternation();

  float _animationTimer = 0;
  int _spriteNumber = 0;
  int _state = 0;
  bool _alternates = false;  // the current state has exactly two pictures
  float _alternationTime = 0;
  trovik::SpriteHandle _alternatePictures[2];
  int _layer = 0;
  std::shared_ptr<const StageObjectData> _objectData;
  std::vector<trovik::Ref<StageObject>> _childObjects;
  trovik::Ref<LevelManager> _levelManager;
};

}  // namespace TrovikEditor
