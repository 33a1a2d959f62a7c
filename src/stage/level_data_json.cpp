#include "stage/level_data_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log.h"

namespace TrovikEditor {

namespace {

using nlohmann::json;

// Deeper nesting of childObjects is refused rather than recursed into.
constexpr int kMaxObjectDepth = 64;

// Content paths and source names come from authored data; quoting them as JSON
// strings keeps odd characters visible in the log line.
std::string Quote(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Thrown at the first refusal, carrying the finished error line.
struct Refusal {
  std::string line;
};

// Decodes one stage record, keeping the JSON field path of the value being
// read so that an error line can say where the problem is.
class Decoder {
 public:
  Decoder(trovik::ResourceStore& store, const std::string& source) : store_(store), source_(source) {}

  LevelData Level(const json& j) {
    if (!j.is_object()) Refuse("expected a JSON object (a stage record)");
    LevelData l;
    Field(j, "_version", l._version, &Decoder::String);
    Field(j, "_stageNumber", l._stageNumber, &Decoder::Int);
    Field(j, "_stageColor", l._stageColor, &Decoder::Colour);
    Field(j, "_playerData", l._playerData, &Decoder::Player);
    Field(j, "_backGround", l._backGround, &Decoder::Sprite);
    Field(j, "_stageSelectImage", l._stageSelectImage, &Decoder::Sprite);
    ListField<&Decoder::Item>(j, "_stageItems", l._stageItems);
    ListField<&Decoder::Object>(j, "_stageObjects", l._stageObjects);
    ListField<&Decoder::Step>(j, "_startEventContainers", l._startEventContainers);
    ListField<&Decoder::String>(j, "_hintTexts", l._hintTexts);
    ListField<&Decoder::String>(j, "_answerTexts", l._answerTexts);
    return l;
  }

 private:
  // One step of the field path: a key, or an index into a list. Keys are the
  // decoder's own literals. The path text is only put together for an error
  // line, so a clean record costs no string work per value.
  struct Segment {
    std::string_view key;
    size_t index = 0;
  };

  // Restores the field path when a key or index scope ends.
  class Scope {
   public:
    explicit Scope(std::vector<Segment>& path) : path_(path) {}
    ~Scope() { path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::vector<Segment>& path_;
  };

  [[nodiscard]] Scope Key(std::string_view key) {
    path_.push_back({key, 0});
    return Scope(path_);
  }
  [[nodiscard]] Scope Index(size_t index) {
    path_.push_back({{}, index});
    return Scope(path_);
  }

  std::string PathText() const {
    std::string text;
    for (const Segment& segment : path_) {
      if (segment.key.empty()) {
        text += fmt::format("[{}]", segment.index);
      } else {
        if (!text.empty()) text += '.';
        text += segment.key;
      }
    }
    return text;
  }

  std::string Line(std::string_view what) const {
    if (path_.empty()) return fmt::format("Stage {}: {}", Quote(source_), what);
    return fmt::format("Stage {}: {}: {}", Quote(source_), PathText(), what);
  }
  [[noreturn]] void Refuse(std::string_view what) const { throw Refusal{Line(what)}; }
  // An error that does not refuse the record.
  void Report(std::string_view what) const { trovik::debug::LogError(Line(what)); }

  // Decodes the value under `key` into `out`; a missing key or null keeps the
  // default already in `out`.
  template <class T, class R>
  void Field(const json& object, std::string_view key, T& out, R (Decoder::*decode)(const json&)) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    const auto scope = Key(key);
    out = (this->*decode)(*it);
  }

  // The same for a list whose items `Item` decodes.
  template <auto Item, class T>
  void ListField(const json& object, std::string_view key, std::vector<T>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    const auto scope = Key(key);
    out = ListOf<Item>(*it);
  }

  template <auto Item>
  auto ListOf(const json& j) {
    using T = std::decay_t<std::invoke_result_t<decltype(Item), Decoder&, const json&>>;
    if (!j.is_array()) Refuse("expected an array");
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      const auto scope = Index(i);
      out.push_back((this->*Item)(j[i]));
    }
    return out;
  }

  void ExpectObject(const json& j) const {
    if (!j.is_object()) Refuse("expected an object");
  }

  // --- values

  std::int64_t Integer(const json& j) const {
    if (j.is_number_unsigned()) {
      const auto value = j.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Refuse(fmt::format("{} is too large", value));
      return static_cast<std::int64_t>(value);
    }
    if (!j.is_number_integer()) Refuse("expected an integer");
    return j.get<std::int64_t>();
  }
  int Int(const json& j) {
    const std::int64_t value = Integer(j);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      Refuse(fmt::format("{} does not fit a 32-bit integer", value));
    return static_cast<int>(value);
  }
  float Float(const json& j) {
    if (!j.is_number()) Refuse("expected a number");
    const auto value = static_cast<float>(j.get<double>());
    if (!std::isfinite(value)) Refuse(fmt::format("{} does not fit a float", j.dump()));
    return value;
  }
  bool Bool(const json& j) {
    if (!j.is_boolean()) Refuse("expected true or false");
    return j.get<bool>();
  }
  std::string String(const json& j) {
    if (!j.is_string()) Refuse("expected a string");
    return j.get<std::string>();
  }
  trovik::Vec2 Vector(const json& j) {
    if (!j.is_array() || j.size() != 2) Refuse("expected [x, y]");
    trovik::Vec2 v;
    for (size_t i = 0; i < 2; ++i) {
      const auto scope = Index(i);
      (i == 0 ? v.x : v.y) = Float(j[i]);
    }
    return v;
  }
  trovik::Color Colour(const json& j) {
    if (!j.is_array() || j.size() != 4) Refuse("expected [r, g, b, a]");
    float channels[4];
    for (size_t i = 0; i < 4; ++i) {
      const auto scope = Index(i);
      channels[i] = Float(j[i]);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
  }

  TrovikEventTrigger Trigger(const json& j) {
    const std::int64_t value = Integer(j);
    if (!IsTrovikEventTriggerValue(value))
      Refuse(fmt::format("{} is not a trigger (0 なし, 1 タップ, 2 ドラッグ, 3 画面遷移)", value));
    return static_cast<TrovikEventTrigger>(value);
  }
  int Layer(const json& j) {
    const std::int64_t value = Integer(j);
    if (!IsLayerNumberValue(value)) Refuse(fmt::format("{} is not a layer number (0 to 8)", value));
    return static_cast<int>(value);
  }
  TrovikEvent Kind(const json& j) {
    const std::int64_t value = Integer(j);
    if (!IsTrovikEventValue(value)) Refuse(fmt::format("{} is not an event kind (0 to 25)", value));
    return static_cast<TrovikEvent>(value);
  }

  // A picture that cannot be had refuses the record: drop triggers compare
  // pictures, so a lost one would silently change the stage's rules.
  trovik::SpriteHandle Sprite(const json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Refuse("expected a picture's content path, \"\" or null");
    const auto& path = j.get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    if (const auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    if (!trovik::ResourceStore::IsSafePath(path)) Refuse(NotAContentPath(path));
    // Probing first keeps a missing file to this one line.
    if (!store_.Exists(path)) Refuse(fmt::format("picture not found: {}", Quote(path)));
    auto sprite = store_.LoadSprite(path);
    if (!sprite) Refuse(fmt::format("picture {} cannot be loaded", Quote(path)));
    sprites_.emplace(path, sprite);
    return sprite;
  }
  // A sound that cannot be had is reported and left empty: the stage plays on
  // with that sound silent.
  trovik::AudioClipHandle Clip(const json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Refuse("expected a sound's content path, \"\" or null");
    const auto& path = j.get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    if (!trovik::ResourceStore::IsSafePath(path)) {
      Report(NotAContentPath(path) + "; the sound stays silent");
      return nullptr;
    }
    if (!store_.Exists(path)) {
      Report(fmt::format("sound not found: {}; it stays silent", Quote(path)));
      return nullptr;
    }
    auto clip = store_.LoadAudioClip(path);
    if (!clip) {
      Report(fmt::format("sound {} cannot be loaded; it stays silent", Quote(path)));
      return nullptr;
    }
    clips_.emplace(path, clip);
    return clip;
  }
  static std::string NotAContentPath(const std::string& path) {
    return fmt::format("{} is not a content path (relative, \"/\" between names, no \".\" or \"..\")", Quote(path));
  }

  // --- records

  PlayerStateData PlayerState(const json& j) {
    ExpectObject(j);
    PlayerStateData s;
    Field(j, "_playerSprite", s._playerSprite, &Decoder::Sprite);
    Field(j, "_triggerSprite", s._triggerSprite, &Decoder::Sprite);
    return s;
  }

  PlayerData Player(const json& j) {
    ExpectObject(j);
    PlayerData p;
    Field(j, "_startPosition", p._startPosition, &Decoder::Vector);
    Field(j, "_sprite", p._sprite, &Decoder::Sprite);
    ListField<&Decoder::PlayerState>(j, "_playerStateData", p._playerStateData);
    if (p._playerStateData.empty()) {
      const auto scope = Key("_playerStateData");
      Refuse("the protagonist needs at least one state");
    }
    return p;
  }

  StageItemData Item(const json& j) {
    ExpectObject(j);
    StageItemData item;
    Field(j, "_sprite", item._sprite, &Decoder::Sprite);
    Field(j, "_name", item._name, &Decoder::String);
    return item;
  }

  // Starts from a step with no lists: the file's lists are the step's lists.
  EventResourceContainer Step(const json& j) {
    ExpectObject(j);
    EventResourceContainer s;
    Field(j, "_event", s._event, &Decoder::Kind);
    ListField<&Decoder::Int>(j, "_intResources", s._intResources);
    ListField<&Decoder::Float>(j, "_floatResources", s._floatResources);
    ListField<&Decoder::String>(j, "_stringResources", s._stringResources);
    ListField<&Decoder::Vector>(j, "_vectorResources", s._vectorResources);
    ListField<&Decoder::Sprite>(j, "_spriteResources", s._spriteResources);
    ListField<&Decoder::Clip>(j, "_clipResources", s._clipResources);
    return s;
  }

  void EventListFields(const json& j, EventResources& list) {
    Field(j, "_trigger", list._trigger, &Decoder::Trigger);
    Field(j, "_triggerSprite", list._triggerSprite, &Decoder::Sprite);
    ListField<&Decoder::Step>(j, "_events", list._events);
  }
  EventResources EventList(const json& j) {
    ExpectObject(j);
    EventResources list;
    EventListFields(j, list);
    return list;
  }
  DragEventResources DragEventList(const json& j) {
    ExpectObject(j);
    DragEventResources list;
    EventListFields(j, list);
    Field(j, "_triggerItem", list._triggerItem, &Decoder::Sprite);
    return list;
  }

  StageObjectEventResources State(const json& j) {
    ExpectObject(j);
    StageObjectEventResources s;
    Field(j, "_sprite", s._sprite, &Decoder::Sprite);
    ListField<&Decoder::Sprite>(j, "_sprites", s._sprites);
    Field(j, "animationTime", s.animationTime, &Decoder::Float);
    ListField<&Decoder::EventList>(j, "_tapEventResources", s._tapEventResources);
    ListField<&Decoder::EventList>(j, "_displayMoveEventResources", s._displayMoveEventResources);
    ListField<&Decoder::DragEventList>(j, "_dragEventResources", s._dragEventResources);
    ListField<&Decoder::EventList>(j, "_eventResources", s._eventResources);
    return s;
  }

  StageObjectData Object(const json& j) {
    ExpectObject(j);
    if (depth_ >= kMaxObjectDepth) Refuse(fmt::format("objects are nested more than {} levels deep", kMaxObjectDepth));
    ++depth_;
    StageObjectData o;
    Field(j, "_name", o._name, &Decoder::String);
    Field(j, "_layer", o._layer, &Decoder::Layer);
    Field(j, "_position", o._position, &Decoder::Vector);
    Field(j, "_scale", o._scale, &Decoder::Vector);
    Field(j, "_isSpawn", o._isSpawn, &Decoder::Bool);
    Field(j, "_isReverse", o._isReverse, &Decoder::Bool);
    Field(j, "_isShortDraw", o._isShortDraw, &Decoder::Bool);
    Field(j, "_isMask", o._isMask, &Decoder::Bool);
    ListField<&Decoder::Object>(j, "childObjects", o.childObjects);
    ListField<&Decoder::State>(j, "_stageObjectEventResource", o._stageObjectEventResource);
    {
      const auto states = Key("_stageObjectEventResource");
      if (o._stageObjectEventResource.empty()) Refuse("an object needs at least one state");
      const auto first = Index(0);
      const auto sprites = Key("_sprites");
      if (o._stageObjectEventResource.front()._sprites.empty())
        Refuse("state 0 needs at least one entry (an empty entry will do)");
    }
    --depth_;
    return o;
  }

  trovik::ResourceStore& store_;
  const std::string& source_;
  std::vector<Segment> path_;
  int depth_ = 0;
  // Resources this record already uses, so that a picture named many times is
  // probed once. Only usable ones are kept: every use of a lost sound is reported.
  std::map<std::string, trovik::SpriteHandle, std::less<>> sprites_;
  std::map<std::string, trovik::AudioClipHandle, std::less<>> clips_;
};

// --- encoding

template <class Resource>
json PathOf(const std::shared_ptr<const Resource>& resource) {
  return resource ? json(resource->path) : json("");
}

json Vector(trovik::Vec2 v) { return json::array({v.x, v.y}); }

template <class T, class F>
json Array(const std::vector<T>& items, F encode) {
  json out = json::array();
  for (const T& item : items) out.push_back(encode(item));
  return out;
}

json Step(const EventResourceContainer& s) {
  return {
      {"_event", static_cast<int>(s._event)},
      {"_intResources", s._intResources},
      {"_floatResources", s._floatResources},
      {"_stringResources", s._stringResources},
      {"_vectorResources", Array(s._vectorResources, Vector)},
      {"_spriteResources", Array(s._spriteResources, PathOf<trovik::Sprite>)},
      {"_clipResources", Array(s._clipResources, PathOf<trovik::AudioClip>)},
  };
}

json EventList(const EventResources& list) {
  return {
      {"_trigger", static_cast<int>(list._trigger)},
      {"_triggerSprite", PathOf(list._triggerSprite)},
      {"_events", Array(list._events, Step)},
  };
}

json DragEventList(const DragEventResources& list) {
  json out = EventList(list);
  out["_triggerItem"] = PathOf(list._triggerItem);
  return out;
}

json State(const StageObjectEventResources& s) {
  return {
      {"_sprite", PathOf(s._sprite)},
      {"_sprites", Array(s._sprites, PathOf<trovik::Sprite>)},
      {"animationTime", s.animationTime},
      {"_tapEventResources", Array(s._tapEventResources, EventList)},
      {"_displayMoveEventResources", Array(s._displayMoveEventResources, EventList)},
      {"_dragEventResources", Array(s._dragEventResources, DragEventList)},
      {"_eventResources", Array(s._eventResources, EventList)},
  };
}

json Object(const StageObjectData& o) {
  return {
      {"_name", o._name},
      {"_layer", o._layer},
      {"_position", Vector(o._position)},
      {"_scale", Vector(o._scale)},
      {"_isSpawn", o._isSpawn},
      {"_isReverse", o._isReverse},
      {"_isShortDraw", o._isShortDraw},
      {"_isMask", o._isMask},
      {"childObjects", Array(o.childObjects, Object)},
      {"_stageObjectEventResource", Array(o._stageObjectEventResource, State)},
  };
}

json Player(const PlayerData& p) {
  return {
      {"_startPosition", Vector(p._startPosition)},
      {"_sprite", PathOf(p._sprite)},
      {"_playerStateData", Array(p._playerStateData,
                                 [](const PlayerStateData& s) {
                                   return json{{"_playerSprite", PathOf(s._playerSprite)},
                                               {"_triggerSprite", PathOf(s._triggerSprite)}};
                                 })},
  };
}

}  // namespace

std::optional<LevelData> DecodeLevelData(const json& j, trovik::ResourceStore& store, const std::string& sourceName) {
  try {
    Decoder decoder(store, sourceName);
    return decoder.Level(j);
  } catch (const Refusal& refusal) {
    trovik::debug::LogError(refusal.line);
  } catch (const std::exception& e) {
    trovik::debug::LogError(fmt::format("Stage {}: cannot be decoded: {}", Quote(sourceName), e.what()));
  }
  return std::nullopt;
}

std::optional<LevelData> LoadLevelDataRecord(trovik::ResourceStore& store, const std::string& contentPath) {
  if (contentPath.empty()) {
    trovik::debug::LogError("Stage \"\": no record path given");
    return std::nullopt;
  }
  const trovik::RecordHandle record = store.LoadRecord(contentPath);
  if (!record) return std::nullopt;
  return DecodeLevelData(record->json, store, contentPath);
}

json EncodeLevelData(const LevelData& l) {
  const auto& c = l._stageColor;
  return {
      {"_version", l._version},
      {"_stageNumber", l._stageNumber},
      {"_stageColor", json::array({c.r, c.g, c.b, c.a})},
      {"_playerData", Player(l._playerData)},
      {"_backGround", PathOf(l._backGround)},
      {"_stageSelectImage", PathOf(l._stageSelectImage)},
      {"_stageItems", Array(l._stageItems,
                            [](const StageItemData& item) {
                              return json{{"_sprite", PathOf(item._sprite)}, {"_name", item._name}};
                            })},
      {"_stageObjects", Array(l._stageObjects, Object)},
      {"_startEventContainers", Array(l._startEventContainers, Step)},
      {"_hintTexts", l._hintTexts},
      {"_answerTexts", l._answerTexts},
  };
}

}  // namespace TrovikEditor
