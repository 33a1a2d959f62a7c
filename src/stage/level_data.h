// The stage content records: one LevelData per stage, a tree of plain values.
//
// Records own their nested records and lists by value, so copying a LevelData
// is the whole-record deep copy that a stage start makes; sprites and audio
// clips are shared handles into the resource store (an empty handle is an empty
// reference) and are shared, not copied. Fields keep the names and order of the
// stored form; the defaults below are those of a freshly created record.
//
// Invariants play relies on (the file decoder refuses records that break them):
// every stage object has state 0 and state 0 has at least one `_sprites` entry
// (it may be empty); the protagonist has at least one state; `_layer` is one of
// the nine LayerNumber values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"
#include "stage/event_resource_container.h"

namespace TrovikEditor {

// What starts an event list.
enum class TrovikEventTrigger : int {
  なし = 0,      // never started by input; a branch target
  タップ = 1,    // a tap on the object
  ドラッグ = 2,  // an item whose picture is `_triggerSprite` dropped on the object
  画面遷移 = 3,  // the stage has just been panned
};

// The values of StageObjectData::_layer. Among siblings a smaller value is drawn
// in front. There is no member for layer 5.
enum class LayerNumber : int {
  レイヤー１０ = 0,  // front-most
  レイヤー９ = 1,
  レイヤー８ = 2,
  レイヤー７ = 3,
  レイヤー６ = 4,
  レイヤー４ = 5,
  レイヤー３ = 6,
  レイヤー２ = 7,
  レイヤー１ = 8,  // back-most
};

bool IsTrovikEventTriggerValue(std::int64_t value);
bool IsLayerNumberValue(std::int64_t value);
// Member names for log lines; empty for a value that is no member.
std::string_view TrovikEventTriggerName(TrovikEventTrigger trigger);
std::string_view LayerNumberName(LayerNumber layer);

// The authoring format version a new record is written with.
inline constexpr std::string_view kLevelDataVersion = "1.0.6";

// Tag of the constructors the file decoder starts from: a list that the file
// gives starts empty instead of holding its default, which the decoder would
// only throw away (the decoder puts the default in when the file leaves the
// list out). Everything else starts at its default.
struct UnfilledLists {};

struct PlayerStateData {
  trovik::SpriteHandle _playerSprite;   // picture shown in this state
  trovik::SpriteHandle _triggerSprite;  // item picture that, dropped on the protagonist, enters this state

  friend bool operator==(const PlayerStateData&, const PlayerStateData&) = default;
};

struct PlayerData {
  trovik::Vec2 _startPosition;  // under the in-game UI layer
  trovik::SpriteHandle _sprite;  // not consulted during play; state 0 gives the first picture
  std::vector<PlayerStateData> _playerStateData = {PlayerStateData{}};  // state 0 is the initial one

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

struct StageItemData {
  trovik::SpriteHandle _sprite;  // icon, item-window picture and drop key
  std::string _name = "Item";    // event steps find the icon by this name

  friend bool operator==(const StageItemData&, const StageItemData&) = default;
};

// One triggered event list.
struct EventResources {
  TrovikEventTrigger _trigger = TrovikEventTrigger::なし;
  trovik::SpriteHandle _triggerSprite;  // for ドラッグ lists: the item picture that must be dropped
  std::vector<EventResourceContainer> _events;

  TrovikEventTrigger Trigger() const { return _trigger; }
  void SetTrigger(TrovikEventTrigger trigger) { _trigger = trigger; }
  const trovik::SpriteHandle& TriggerSprite() const { return _triggerSprite; }
  void SetTriggerSprite(trovik::SpriteHandle sprite) { _triggerSprite = std::move(sprite); }
  const std::vector<EventResourceContainer>& Events() const { return _events; }
  void SetEvents(std::vector<EventResourceContainer> events) { _events = std::move(events); }

  friend bool operator==(const EventResources&, const EventResources&) = default;
};

// Only in `_dragEventResources`, which play never reads.
struct DragEventResources : EventResources {
  trovik::SpriteHandle _triggerItem;

  friend bool operator==(const DragEventResources&, const DragEventResources&) = default;
};

// One state of a stage object. (Inside this struct the type names
// EventResources and DragEventResources are written qualified, because the
// accessors of the same name hide them.)
struct StageObjectEventResources {
  StageObjectEventResources() = default;
  explicit StageObjectEventResources(UnfilledLists) : _sprites() {}

  trovik::SpriteHandle _sprite;  // not consulted during play
  // Entry 0 is shown when the state is entered; exactly two entries alternate.
  std::vector<trovik::SpriteHandle> _sprites = {trovik::SpriteHandle{}};
  float animationTime = 0;  // seconds each picture of a two-picture state stays up
  std::vector<TrovikEditor::EventResources> _tapEventResources;          // not consulted during play
  std::vector<TrovikEditor::EventResources> _displayMoveEventResources;  // not consulted during play
  std::vector<TrovikEditor::DragEventResources> _dragEventResources;     // not consulted during play
  // Every event list of the state: input picks by trigger, branches by index.
  std::vector<TrovikEditor::EventResources> _eventResources;

  const std::vector<TrovikEditor::EventResources>& TapEventResources() const { return _tapEventResources; }
  void SetTapEventResources(std::vector<TrovikEditor::EventResources> v) { _tapEventResources = std::move(v); }
  const std::vector<TrovikEditor::EventResources>& displayMoveEventResources() const {
    return _displayMoveEventResources;
  }
  void SetdisplayMoveEventResources(std::vector<TrovikEditor::EventResources> v) {
    _displayMoveEventResources = std::move(v);
  }
  const std::vector<TrovikEditor::DragEventResources>& DragEventResources() const { return _dragEventResources; }
  void SetDragEventResources(std::vector<TrovikEditor::DragEventResources> v) { _dragEventResources = std::move(v); }
  const std::vector<TrovikEditor::EventResources>& EventResources() const { return _eventResources; }
  void SetEventResources(std::vector<TrovikEditor::EventResources> v) { _eventResources = std::move(v); }

  friend bool operator==(const StageObjectEventResources&, const StageObjectEventResources&) = default;
};

// One stage object; child objects are drawn above it and move with it.
struct StageObjectData {
  StageObjectData() = default;
  explicit StageObjectData(UnfilledLists) : _stageObjectEventResource() {}

  std::string _name = "Object";  // event steps find the object by this name
  int _layer = 0;                // a LayerNumber value; play may change it in the run-time copy
  trovik::Vec2 _position;        // relative to the parent
  trovik::Vec2 _scale{100, 100};  // size of an object whose first state has no sprite
  bool _isSpawn = true;          // shown when the stage starts
  bool _isReverse = false;       // starts mirrored horizontally
  bool _isShortDraw = false;     // not consulted during play
  bool _isMask = false;          // clips the children to its own picture
  std::vector<StageObjectData> childObjects;
  // The states; the index is the state number.
  std::vector<StageObjectEventResources> _stageObjectEventResource = {StageObjectEventResources{}};

  const std::vector<StageObjectEventResources>& StageObjectEventResource() const {
    return _stageObjectEventResource;
  }
  void SetStageObjectEventResource(std::vector<StageObjectEventResources> states) {
    _stageObjectEventResource = std::move(states);
  }

  // Entry 0 of state 0's pictures. A record that breaks the invariant (no state
  // 0, or no entry) is an authoring error; it gets an empty handle here.
  trovik::SpriteHandle FirstStateSprite() const;

  friend bool operator==(const StageObjectData&, const StageObjectData&) = default;
};

// One stage.
struct LevelData {
  std::string _version{kLevelDataVersion};  // not consulted during play
  int _stageNumber = 0;                     // the first stage is 1
  trovik::Color _stageColor = trovik::Color::White();  // tint of background, protagonist, pictured objects
  PlayerData _playerData;
  trovik::SpriteHandle _backGround;
  trovik::SpriteHandle _stageSelectImage;
  std::vector<StageItemData> _stageItems;      // in bar order
  std::vector<StageObjectData> _stageObjects;  // top level, in authored order
  std::vector<EventResourceContainer> _startEventContainers;
  // Entry i is the text for the language whose LocalizeTarget value is i; the
  // placeholders of a new record name the language of each position.
  std::vector<std::string> _hintTexts = {"jp", "us", "zh-cn", "zh-tw", "ko"};
  std::vector<std::string> _answerTexts = {"jp", "us", "zh-cn", "zh-tw", "ko"};

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace TrovikEditor
