// The protagonist: one picture with states on the in-game UI layer (it does
// not pan with the stage). An item dropped on it switches it to the first
// state whose trigger picture is that item's picture; no event list runs, so
// the switch happens even while a list is running.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "stage/item_use_object.h"
#include "stage/level_data.h"

namespace trovik {
class Node;
}

namespace TrovikEditor {

class PlayerObject : public trovik::Component, public IItemUseObject {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  static constexpr const char* NodeName = "Player";

  // Set-up at stage build: picture of state 0 at its own size, placed at the
  // start position under `parent` as its first child.
  void Initialize(std::shared_ptr<const PlayerData> playerData, trovik::Node& parent, trovik::Color stageColor);

  bool UseItem(const StageItemData& stageItemData) override;
  // Enters a state; a number the protagonist lacks keeps picture and size.
  void ChangeState(int state);

  int State() const { return _state; }
  const PlayerData& GetPlayerData() const { return *_playerData; }

 private:
  int _state = 0;
  std::shared_ptr<const PlayerData> _playerData;
};

}  // namespace TrovikEditor
