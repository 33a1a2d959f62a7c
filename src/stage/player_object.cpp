#include "stage/player_object.h"

#include "engine/node.h"

namespace TrovikEditor {

namespace {

// A picture's own pixel size; the node keeps its size when there is no picture.
void ShowAtNativeSize(trovik::Node& node, const trovik::SpriteHandle& sprite) {
  node.EnsureImage().sprite = sprite;
  if (sprite) node.setSize({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

}  // namespace

void PlayerObject::Initialize(std::shared_ptr<const PlayerData> playerData, trovik::Node& parent,
                              trovik::Color stageColor) {
  _playerData = std::move(playerData);
  _state = 0;
  trovik::Node& n = node();
  const auto& states = _playerData->_playerStateData;
  ShowAtNativeSize(n, states.empty() ? trovik::SpriteHandle{} : states.front()._playerSprite);
  n.EnsureImage().color = stageColor;
  if (n.parent() != &parent) n.SetParent(&parent);
  n.setLocalPosition(trovik::Vec3{_playerData->_startPosition.x, _playerData->_startPosition.y, 0});
  n.setLocalScale({1, 1, 1});
  // Everything else on the UI layer is drawn over the protagonist.
  n.SetAsFirstSibling();
  // Hit by item drops.
  n.setAcceptsPointer(true);
}

bool PlayerObject::UseItem(const StageItemData& stageItemData) {
  const auto& states = _playerData->_playerStateData;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i]._triggerSprite == stageItemData._sprite) {
      ChangeState(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void PlayerObject::ChangeState(int state) {
  _state = state;
  const auto& states = _playerData->_playerStateData;
  if (state < 0 || static_cast<size_t>(state) >= states.size()) return;
  ShowAtNativeSize(node(), states[static_cast<size_t>(state)]._playerSprite);
}

}  // namespace TrovikEditor
