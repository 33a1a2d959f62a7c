/*
 * Turns one authored record into a live node, then answers taps, dropped items and pans by handing
 * event lists to the level manager. The state number is looked up through CurrentState, which
 * yields null for a number outside the record, so an unknown state has no lists and no pictures to
 * alternate. Picture swapping is counted in a shared PictureAlternation table: Initialize takes a
 * slot there, state changes refill or clear it, and the destructor gives it back. Initialize must
 * run before an object can react to anything.
 */
#include "stage/stage_object.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/node.h"
#include "play/level_manager.h"

namespace TrovikEditor {

using trovik::Vec2;
using trovik::Vec3;

StageObject::~StageObject() {
  if (_alternation) _alternation->Remove(_alternationSlot);
}

std::unique_ptr<trovik::Component> StageObject::CopyValues() const {
  std::unique_ptr<StageObject> copy(new StageObject(*this));
  copy->_alternation.reset();
  return copy;
}

bool StageObject::CopyValuesInto(trovik::Component& copy) const {
  // The exact type is compared, so an object of a derived class is refused too; this is what makes
  // the static_cast below valid.
  if (typeid(copy) != typeid(StageObject)) return false;
  auto& into = static_cast<StageObject&>(copy);
  into = *this;
  into._alternation.reset();  // a copy holds no slot (see CopyValues)
  return true;
}

void StageObject::TakeValues(const trovik::Component& copy) {
  // The assignment below overwrites both members with those of the copy, so they are put aside
  // first. The local shared_ptr also keeps the table alive meanwhile.
  const std::shared_ptr<PictureAlternation> table = _alternation;
  const PictureAlternation::Slot slot = _alternationSlot;
  *this = static_cast<const StageObject&>(copy);
  _alternation = table;
  _alternationSlot = slot;
}

void StageObject::Initialize(std::shared_ptr<const StageObjectData> objectData,
                             trovik::Ref<LevelManager> levelManager, trovik::Node& parent, trovik::Color stageColor) {
  _levelManager = std::move(levelManager);
  // A second Initialize keeps the slot it already has instead of adding another.
  if (!_alternation && _levelManager) {
    _alternation = _levelManager->PictureAlternations();
    _alternationSlot = _alternation->Add(*this);
  }
  _objectData = std::move(objectData);
  _state = 0;
  // The record must not be null here, although the level manager may be.
  const StageObjectData& data = *_objectData;
  _layer = data._layer;
  trovik::Node& n = node();
  const trovik::SpriteHandle first = data.FirstStateSprite();
  const Vec2 size = first ? Vec2{static_cast<float>(first->width), static_cast<float>(first->height)} : data._scale;
  // A node built for this record already has its name; setting it again would
  // only take it off the name index and put it back.
  if (n.name() != data._name) n.setName(data._name);
  n.SetActive(data._isSpawn);
  if (n.parent() != &parent) n.SetParent(&parent);
  n.setLocalScale(data._isReverse ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
  n.setLocalPosition(Vec3{data._position.x, data._position.y, 0});
  n.setSize(size);
  n.setMask(data._isMask);
  n.setAcceptsPointer(true);
  trovik::Image& image = n.EnsureImage();
  image.sprite = first;
  // An object without a picture is an invisible tap area: transparent, still hit.
  image.color = first ? stageColor : trovik::Color::Clear();
  // Comes last because it reads the record and the state number set above.
  CacheAlternation();
}

void StageObject::Start() {
  if (_alternation) _alternation->MarkStarted(_alternationSlot);
}

// Any picture count other than two clears the slot, so the pair of an earlier state does not go on
// swapping.
void StageObject::CacheAlternation() {
  if (!_alternation) return;
  const StageObjectEventResources* state = CurrentState();
  if (state && state->_sprites.size() == 2)
    _alternation->SetPictures(_alternationSlot, state->_sprites[0], state->_sprites[1], state->animationTime);
  else
    _alternation->ClearPictures(_alternationSlot);
}

const StageObjectEventResources* StageObject::CurrentState() const {
  if (!_objectData) return nullptr;
  const auto& states = _objectData->_stageObjectEventResource;
  // With three states, 0 to 2 pass while -1 and 3 give null. The pointer returned points into the
  // record, so it is good for as long as the record is held.
  if (_state < 0 || static_cast<size_t>(_state) >= states.size()) return nullptr;
  return &states[static_cast<size_t>(_state)];
}

const EventResources* StageObject::FirstList(TrovikEventTrigger trigger) const {
  const StageObjectEventResources* state = CurrentState();
  if (!state) return nullptr;
  for (const auto& list : state->_eventResources)
    if (list._trigger == trigger) return &list;
  return nullptr;
}

void StageObject::StartList(const EventResources& list) {
  if (LevelManager* lm = _levelManager.get()) lm->OnPlayEventFlow(list._events);
}

void StageObject::OnPointerClick(const trovik::PointerEvent&) {
  if (const EventResources* list = FirstList(TrovikEventTrigger::タップ)) StartList(*list);
}

bool StageObject::UseItem(const StageItemData& stageItemData) {
  // FirstList would stop at the first drop list, but a state may have several that differ in their
  // picture, so they are walked here.
  const StageObjectEventResources* state = CurrentState();
  if (!state) return false;
  for (const auto& list : state->_eventResources) {
    // Items are matched by picture: the same shared resource, not its name.
    if (list._trigger == TrovikEventTrigger::ドラッグ && list._triggerSprite == stageItemData._sprite) {
      StartList(list);
      return true;
    }
  }
  return false;
}

void StageObject::MoveStage(trovik::Node& stage, Vec3 position) {
  if (const EventResources* list = FirstList(TrovikEventTrigger::画面遷移)) {
    const float stageX = stage.localPosition().x;
    // Zero lies on neither side: an object at 300 with the stage at 300 starts its list, with the
    // stage at -300 or 0 it does not.
    if ((position.x < 0 && stageX < 0) || (position.x > 0 && stageX > 0)) StartList(*list);
  }
  // A list started above may change the children; walk a snapshot.
  const auto children = _childObjects;
  for (const auto& ref : children)
    if (StageObject* child = ref.get()) child->MoveStage(stage, position + child->node().localPosition());
}

void StageObject::ChangeState(int num) {
  _state = num;
  if (_alternation) _alternation->RestartCount(_alternationSlot);
  CacheAlternation();
  const StageObjectEventResources* state = CurrentState();
  // The new number stays in force even when this fails; the node just keeps its old picture and
  // size.
  if (!state || state->_sprites.empty()) {
    trovik::debug::LogError(fmt::format("{} は{}のステートを持っていません", node().name(), num));
    return;
  }
  trovik::Node& n = node();
  const trovik::SpriteHandle& sprite = state->_sprites.front();
  n.EnsureImage().sprite = sprite;
  if (!sprite) return;
  // Resize upwards: the bottom edge stays where it was.
  const float h0 = n.height();
  const float h1 = static_cast<float>(sprite->height);
  n.setSize(Vec2{static_cast<float>(sprite->width), h1});
  Vec3 p = n.localPosition();
  // Moves the centre by half the growth: from height 100 to 160 at y 50, y becomes 80 and the
  // bottom edge stays at 0.
  p.y += h1 / 2 - h0 / 2;
  n.setLocalPosition(p);
}

void StageObject::SetActive(bool value) { node().SetActive(value); }

bool StageObject::activeSelf() const { return node().activeSelf(); }

}  // namespace TrovikEditor
