#include "stage/level_data_json.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/json_text.h"
#include "engine/log.h"
#include "stage/json_view.h"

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

// The keys each kind of record reads.
template <class... Key>
consteval auto Keys(Key... keys) {
  return RecordKeys<sizeof...(Key)>(std::array<std::string_view, sizeof...(Key)>{keys...});
}
constexpr auto kLevelKeys = Keys("_version", "_stageNumber", "_stageColor", "_playerData", "_backGround",
                                 "_stageSelectImage", "_stageItems", "_stageObjects", "_startEventContainers",
                                 "_hintTexts", "_answerTexts");
constexpr auto kPlayerStateKeys = Keys("_playerSprite", "_triggerSprite");
constexpr auto kPlayerKeys = Keys("_startPosition", "_sprite", "_playerStateData");
constexpr auto kItemKeys = Keys("_sprite", "_name");
constexpr auto kStepKeys = Keys("_event", "_intResources", "_floatResources", "_stringResources", "_vectorResources",
                                "_spriteResources", "_clipResources");
constexpr auto kEventListKeys = Keys("_trigger", "_triggerSprite", "_events");
constexpr auto kDragEventListKeys = Keys("_trigger", "_triggerSprite", "_events", "_triggerItem");
constexpr auto kStateKeys = Keys("_sprite", "_sprites", "animationTime", "_tapEventResources",
                                 "_displayMoveEventResources", "_dragEventResources", "_eventResources");
constexpr auto kObjectKeys = Keys("_name", "_layer", "_position", "_scale", "_isSpawn", "_isReverse", "_isShortDraw",
                                  "_isMask", "childObjects", "_stageObjectEventResource");

// Thrown at the first refusal, carrying the finished error line.
struct Refusal {
  std::string line;
};

// The resources one record already uses, by the text that names them, so that
// a picture named many times is probed once. The names are views into the
// parsed document, which outlives the decode. Open addressing with a hash of
// the length and the name's first and last words: a stage names its pictures
// thousands of times, and a general string hash and a node per entry were a
// good part of its decode.
template <class Handle>
class UsedResources {
 public:
  const Handle* Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = HashOf(name) & Mask();; i = (i + 1) & Mask()) {
      const Entry& entry = slots_[i];
      if (!entry.name.data()) return nullptr;
      if (entry.name == name) return &entry.handle;
    }
  }
  void Add(std::string_view name, Handle handle) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    size_t i = HashOf(name) & Mask();
    while (slots_[i].name.data()) i = (i + 1) & Mask();
    slots_[i] = Entry{name, std::move(handle)};
    ++used_;
  }
  // Lets the handles go and keeps the slots.
  void Clear() {
    if (used_ == 0) return;
    for (Entry& entry : slots_) entry = Entry{};
    used_ = 0;
  }

 private:
  struct Entry {
    std::string_view name{};  // null data: a free slot
    Handle handle;
  };
  size_t Mask() const { return slots_.size() - 1; }
  static size_t HashOf(std::string_view name) {
    // Fixed-size copies, so that no call to memcpy is made; a short name is
    // read a byte at a time.
    const auto word = [&](size_t at) {
      std::uint64_t w;
      std::memcpy(&w, name.data() + at, sizeof w);
      return w;
    };
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = (name.size() + 1) * kMix;
    if (name.size() >= 8) {
      h = (h ^ word(0)) * kMix;
      if (name.size() > 8) h = (h ^ word(name.size() - 8)) * kMix;
    } else if (!name.empty()) {
      std::uint64_t w = 0;
      for (size_t i = 0; i < name.size(); ++i) w |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
      h = (h ^ w) * kMix;
    }
    return static_cast<size_t>(h ^ (h >> 31));
  }
  void Grow() {
    std::vector<Entry> old(std::max<size_t>(32, slots_.size() * 2));
    old.swap(slots_);
    used_ = 0;
    for (Entry& entry : old)
      if (entry.name.data()) Add(entry.name, std::move(entry.handle));
  }

  std::vector<Entry> slots_;
  size_t used_ = 0;
};

// Decodes one stage record. An error line says where in the record the
// problem is: a view that knows its place gives the path when a line is
// written; for one that does not, the decoder keeps the JSON field path of
// the value being read. `View` is one of the parsed-JSON views of
// json_view.h; the rules and texts are the same for both.
template <class View>
class Decoder {
 public:
  Decoder(trovik::ResourceStore& store, const std::string& source)
      : store_(store), source_(source), scratch_(std::move(KeptScratch())) {}
  ~Decoder() {
    scratch_.objects.clear();
    scratch_.children.clear();
    scratch_.sprites.Clear();
    scratch_.clips.Clear();
    KeptScratch() = std::move(scratch_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  LevelData Level(View j) {
    if (!j.IsObject()) Refuse(j, "expected a JSON object (a stage record)");
    const Members<kLevelKeys> fields(j);
    LevelData l;
    Field<&Decoder::String>(fields, "_version", l._version);
    Field<&Decoder::Int>(fields, "_stageNumber", l._stageNumber);
    Field<&Decoder::Colour>(fields, "_stageColor", l._stageColor);
    Field<&Decoder::Player>(fields, "_playerData", l._playerData);
    Field<&Decoder::Sprite>(fields, "_backGround", l._backGround);
    Field<&Decoder::Sprite>(fields, "_stageSelectImage", l._stageSelectImage);
    ListField<&Decoder::Item>(fields, "_stageItems", l._stageItems);
    const std::optional<Block> objects = ObjectListField(fields, "_stageObjects");
    ListField<&Decoder::Step>(fields, "_startEventContainers", l._startEventContainers);
    ListField<&Decoder::String>(fields, "_hintTexts", l._hintTexts);
    ListField<&Decoder::String>(fields, "_answerTexts", l._answerTexts);
    if (objects) l._stageObjects = Place(*objects);
    return l;
  }

 private:
  // One step of the field path kept for a view that does not know its place:
  // a key (one of the decoder's own literals), or an index into a list when
  // `key` is null. The path is a fixed array in the decoder that scopes push
  // onto and pop off; its text is only put together for an error line, so a
  // clean record costs no string work per value. For simdjson's tape the
  // scopes are empty and cost nothing: a stage file pushed and popped a path
  // step for nearly every value.
  struct Segment {
    const char* key;
    size_t lengthOrIndex;
  };
  // The deepest path: two steps a nesting level for the objects, then a state,
  // an event list, a step, a vector and its coordinate.
  static constexpr size_t kMaxPathSteps = 2 * kMaxObjectDepth + 32;

  // One step of the path while it is in scope.
  class Scope {
   public:
    Scope(Decoder& decoder, Segment segment) : decoder_(decoder) {
      assert(decoder_.pathSteps_ < kMaxPathSteps);
      decoder_.path_[decoder_.pathSteps_++] = segment;
    }
    ~Scope() { --decoder_.pathSteps_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Decoder& decoder_;
  };

  // Stands for a scope where the view gives the path itself.
  struct NoScope {
    ~NoScope() {}  // user-provided, so that a held one is not an unused variable
  };

  // Returned as prvalues, so each scope is built in place where it is held.
  [[nodiscard]] auto Key(std::string_view key) {
    if constexpr (View::kKnowsItsPath) return NoScope{};
    else return Scope(*this, Segment{key.data(), key.size()});
  }
  [[nodiscard]] auto Index(size_t index) {
    if constexpr (View::kKnowsItsPath) return NoScope{};
    else return Scope(*this, Segment{nullptr, index});
  }

  // The path of `at` (the value being read), as "a.b[2].c".
  std::string PathText(View at) const {
    std::string text;
    const auto key = [&](std::string_view name) {
      if (!text.empty()) text += '.';
      text += name;
    };
    const auto index = [&](size_t i) { text += fmt::format("[{}]", i); };
    if constexpr (View::kKnowsItsPath) {
      at.EachStepFromRoot(key, index);
    } else {
      for (size_t i = 0; i < pathSteps_; ++i) {
        const Segment& segment = path_[i];
        if (segment.key) key({segment.key, segment.lengthOrIndex});
        else index(segment.lengthOrIndex);
      }
    }
    return text;
  }

  std::string Line(View at, std::string_view what) const {
    const std::string path = PathText(at);
    if (path.empty()) return fmt::format("Stage {}: {}", Quote(source_), what);
    return fmt::format("Stage {}: {}: {}", Quote(source_), path, what);
  }
  // A refusal of the value `at`. Out of line and cold, so that the value
  // readers they end stay small enough to be inlined where they are used.
  [[noreturn, gnu::cold, gnu::noinline]] void Refuse(View at, std::string_view what) const {
    throw Refusal{Line(at, what)};
  }
  template <class... Args>
  [[noreturn, gnu::cold, gnu::noinline]] void RefuseWith(View at, fmt::format_string<Args...> what,
                                                         Args&&... args) const {
    Refuse(at, fmt::format(what, std::forward<Args>(args)...));
  }
  // An error in the value `at` that does not refuse the record.
  void Report(View at, std::string_view what) const { trovik::debug::LogError(Line(at, what)); }

  // A record's members under the keys it reads. The keys are a template
  // argument so that each lookup by a literal key folds to its index.
  template <const auto& Keys>
  class Members {
   public:
    explicit Members(View j) : found_(j.template Gather<Keys>()) {}
    [[gnu::always_inline]] std::optional<View> Find(std::string_view key) const {
      const size_t i = Keys.IndexOfKey(key);
      assert(i < kCount && Keys.key(i) == key && "every key a record reads is in its key list");
      return i < kCount ? found_[i] : std::nullopt;
    }

   private:
    static constexpr size_t kCount = std::remove_cvref_t<decltype(Keys)>::size();
    decltype(std::declval<View>().template Gather<Keys>()) found_;
  };

  // Decodes the value under `key` into `out`; a missing key or null keeps the
  // default already in `out`.
  template <auto Decode, class Fields, class T>
  void Field(const Fields& object, std::string_view key, T& out) {
    const auto value = object.Find(key);
    if (!value || value->IsNull()) return;
    const auto scope = Key(key);
    out = (this->*Decode)(*value);
  }

  // The same for a list whose items `Item` decodes. False when the list is
  // missing or null (for a record started with UnfilledLists, whose default
  // the caller then puts in).
  template <auto Item, class Fields, class T>
  bool ListField(const Fields& object, std::string_view key, std::vector<T>& out) {
    const auto value = object.Find(key);
    if (!value || value->IsNull()) return false;
    const auto scope = Key(key);
    FillList<Item>(*value, out);
    return true;
  }

  // The list's elements replace those of `out`, which is sized once from the
  // element count (an empty list makes no call at all).
  template <auto Item, class T>
  void FillList(View j, std::vector<T>& out) {
    if (!j.IsArray()) Refuse(j, "expected an array");
    out.clear();
    const size_t count = j.Size();
    if (count == 0) return;
    out.reserve(count);
    j.EachElement([&](size_t i, View element) {
      const auto scope = Index(i);
      out.emplace_back(Decoded<Item, T>{*this, element});
    });
  }
  // An element decoded where its list keeps it: the list builds it from the
  // value this converts to, which is then neither moved nor destroyed.
  template <auto Item, class T>
  struct Decoded {
    Decoder& decoder;
    View j;
    operator T() const { return (decoder.*Item)(j); }
  };

  [[gnu::always_inline]] void ExpectObject(View j) const {
    if (!j.IsObject()) Refuse(j, "expected an object");
  }

  // --- values

  [[gnu::always_inline]] std::int64_t Integer(View j) const {
    if (std::int64_t value; j.FitsInt64(value)) return value;
    if (j.IsUnsigned()) {
      const auto value = j.Unsigned();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        RefuseWith(j, "{} is too large", value);
      return static_cast<std::int64_t>(value);
    }
    if (!j.IsInteger()) Refuse(j, "expected an integer");
    return j.Signed();
  }
  [[gnu::always_inline]] int Int(View j) {
    const std::int64_t value = Integer(j);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      RefuseWith(j, "{} does not fit a 32-bit integer", value);
    return static_cast<int>(value);
  }
  [[gnu::always_inline]] float Float(View j) {
    double number = 0;
    if (!j.AsNumber(number)) Refuse(j, "expected a number");
    const auto value = static_cast<float>(number);
    if (!std::isfinite(value)) RefuseWith(j, "{} does not fit a float", j.NumberText());
    return value;
  }
  [[gnu::always_inline]] bool Bool(View j) {
    if (!j.IsBool()) Refuse(j, "expected true or false");
    return j.Bool();
  }
  std::string String(View j) {
    if (!j.IsString()) Refuse(j, "expected a string");
    return std::string(j.String());
  }
  trovik::Vec2 Vector(View j) {
    if (!j.IsArray() || j.Size() != 2) Refuse(j, "expected [x, y]");
    trovik::Vec2 v;
    j.EachElement([&](size_t i, View element) {
      const auto scope = Index(i);
      (i == 0 ? v.x : v.y) = Float(element);
    });
    return v;
  }
  trovik::Color Colour(View j) {
    if (!j.IsArray() || j.Size() != 4) Refuse(j, "expected [r, g, b, a]");
    float channels[4];
    j.EachElement([&](size_t i, View element) {
      const auto scope = Index(i);
      channels[i] = Float(element);
    });
    return {channels[0], channels[1], channels[2], channels[3]};
  }

  [[gnu::always_inline]] TrovikEventTrigger Trigger(View j) {
    const std::int64_t value = Integer(j);
    if (!IsTrovikEventTriggerValue(value))
      RefuseWith(j, "{} is not a trigger (0 なし, 1 タップ, 2 ドラッグ, 3 画面遷移)", value);
    return static_cast<TrovikEventTrigger>(value);
  }
  [[gnu::always_inline]] int Layer(View j) {
    const std::int64_t value = Integer(j);
    if (!IsLayerNumberValue(value)) RefuseWith(j, "{} is not a layer number (0 to 8)", value);
    return static_cast<int>(value);
  }
  [[gnu::always_inline]] TrovikEvent Kind(View j) {
    const std::int64_t value = Integer(j);
    if (!IsTrovikEventValue(value)) RefuseWith(j, "{} is not an event kind (0 to 25)", value);
    return static_cast<TrovikEvent>(value);
  }

  // A picture that cannot be had refuses the record: drop triggers compare
  // pictures, so a lost one would silently change the stage's rules.
  trovik::SpriteHandle Sprite(View j) {
    if (j.IsNull()) return nullptr;
    if (!j.IsString()) Refuse(j, "expected a picture's content path, \"\" or null");
    const std::string_view named = j.String();
    if (named.empty()) return nullptr;
    if (const auto* used = scratch_.sprites.Find(named)) return *used;
    const std::string path(named);
    if (!trovik::ResourceStore::IsSafePath(path)) Refuse(j, NotAContentPath(path));
    // Probing first keeps a missing file to this one line.
    if (!store_.Exists(path)) Refuse(j, fmt::format("picture not found: {}", Quote(path)));
    auto sprite = store_.LoadSprite(path);
    if (!sprite) Refuse(j, fmt::format("picture {} cannot be loaded", Quote(path)));
    scratch_.sprites.Add(named, sprite);
    return sprite;
  }
  // A sound that cannot be had is reported and left empty: the stage plays on
  // with that sound silent.
  trovik::AudioClipHandle Clip(View j) {
    if (j.IsNull()) return nullptr;
    if (!j.IsString()) Refuse(j, "expected a sound's content path, \"\" or null");
    const std::string_view named = j.String();
    if (named.empty()) return nullptr;
    if (const auto* used = scratch_.clips.Find(named)) return *used;
    const std::string path(named);
    if (!trovik::ResourceStore::IsSafePath(path)) {
      Report(j, NotAContentPath(path) + "; the sound stays silent");
      return nullptr;
    }
    if (!store_.Exists(path)) {
      Report(j, fmt::format("sound not found: {}; it stays silent", Quote(path)));
      return nullptr;
    }
    auto clip = store_.LoadAudioClip(path);
    if (!clip) {
      Report(j, fmt::format("sound {} cannot be loaded; it stays silent", Quote(path)));
      return nullptr;
    }
    scratch_.clips.Add(named, clip);
    return clip;
  }
  static std::string NotAContentPath(const std::string& path) {
    return fmt::format("{} is not a content path (relative, \"/\" between names, no \".\" or \"..\")", Quote(path));
  }

  // --- records

  PlayerStateData PlayerState(View j) {
    ExpectObject(j);
    const Members<kPlayerStateKeys> fields(j);
    PlayerStateData s;
    Field<&Decoder::Sprite>(fields, "_playerSprite", s._playerSprite);
    Field<&Decoder::Sprite>(fields, "_triggerSprite", s._triggerSprite);
    return s;
  }

  PlayerData Player(View j) {
    ExpectObject(j);
    const Members<kPlayerKeys> fields(j);
    PlayerData p;
    Field<&Decoder::Vector>(fields, "_startPosition", p._startPosition);
    Field<&Decoder::Sprite>(fields, "_sprite", p._sprite);
    ListField<&Decoder::PlayerState>(fields, "_playerStateData", p._playerStateData);
    if (p._playerStateData.empty()) {
      const auto scope = Key("_playerStateData");
      Refuse(*fields.Find("_playerStateData"), "the protagonist needs at least one state");
    }
    return p;
  }

  StageItemData Item(View j) {
    ExpectObject(j);
    const Members<kItemKeys> fields(j);
    StageItemData item;
    Field<&Decoder::Sprite>(fields, "_sprite", item._sprite);
    Field<&Decoder::String>(fields, "_name", item._name);
    return item;
  }

  // Starts from a step with no lists: the file's lists are the step's lists.
  EventResourceContainer Step(View j) {
    ExpectObject(j);
    const Members<kStepKeys> fields(j);
    EventResourceContainer s;
    Field<&Decoder::Kind>(fields, "_event", s._event);
    ListField<&Decoder::Int>(fields, "_intResources", s._intResources);
    ListField<&Decoder::Float>(fields, "_floatResources", s._floatResources);
    ListField<&Decoder::String>(fields, "_stringResources", s._stringResources);
    ListField<&Decoder::Vector>(fields, "_vectorResources", s._vectorResources);
    ListField<&Decoder::Sprite>(fields, "_spriteResources", s._spriteResources);
    ListField<&Decoder::Clip>(fields, "_clipResources", s._clipResources);
    return s;
  }

  template <class Fields>
  void EventListFields(const Fields& fields, EventResources& list) {
    Field<&Decoder::Trigger>(fields, "_trigger", list._trigger);
    Field<&Decoder::Sprite>(fields, "_triggerSprite", list._triggerSprite);
    ListField<&Decoder::Step>(fields, "_events", list._events);
  }
  EventResources EventList(View j) {
    ExpectObject(j);
    const Members<kEventListKeys> fields(j);
    EventResources list;
    EventListFields(fields, list);
    return list;
  }
  DragEventResources DragEventList(View j) {
    ExpectObject(j);
    const Members<kDragEventListKeys> fields(j);
    DragEventResources list;
    EventListFields(fields, list);
    Field<&Decoder::Sprite>(fields, "_triggerItem", list._triggerItem);
    return list;
  }

  StageObjectEventResources State(View j) {
    ExpectObject(j);
    const Members<kStateKeys> fields(j);
    StageObjectEventResources s{UnfilledLists{}};
    Field<&Decoder::Sprite>(fields, "_sprite", s._sprite);
    if (!ListField<&Decoder::Sprite>(fields, "_sprites", s._sprites)) s._sprites = StageObjectEventResources{}._sprites;
    Field<&Decoder::Float>(fields, "animationTime", s.animationTime);
    ListField<&Decoder::EventList>(fields, "_tapEventResources", s._tapEventResources);
    ListField<&Decoder::EventList>(fields, "_displayMoveEventResources", s._displayMoveEventResources);
    ListField<&Decoder::DragEventList>(fields, "_dragEventResources", s._dragEventResources);
    ListField<&Decoder::EventList>(fields, "_eventResources", s._eventResources);
    return s;
  }

  // --- object lists
  //
  // Objects are decoded into a pending list and put into their parents' lists
  // only when the whole record has been read, so that a record's object lists
  // are its last allocations. They are its only large ones (a hundred bytes an
  // object), and the allocator answers the first large request after a record
  // was freed by merging every small block that record left, tens of thousands
  // for a large stage; asked for after the new record has taken those blocks
  // again, it finds next to nothing to merge.
  struct Block {
    size_t begin = 0;
    size_t count = 0;
  };
  // The pending objects, each with the block of its children, and the
  // resources the record uses (only usable ones: every use of a lost sound is
  // reported). Kept by the thread between records, as the parser is, so that
  // once grown they make no large allocation either.
  struct Scratch {
    std::vector<StageObjectData> objects;
    std::vector<Block> children;
    UsedResources<trovik::SpriteHandle> sprites;
    UsedResources<trovik::AudioClipHandle> clips;
  };
  static Scratch& KeptScratch() {
    thread_local Scratch kept;
    return kept;
  }

  template <class Fields>
  std::optional<Block> ObjectListField(const Fields& object, std::string_view key) {
    const auto value = object.Find(key);
    if (!value || value->IsNull()) return std::nullopt;
    const auto scope = Key(key);
    return ObjectList(*value);
  }
  Block ObjectList(View j) {
    if (!j.IsArray()) Refuse(j, "expected an array");
    const Block block{scratch_.objects.size(), j.Size()};
    for (size_t i = 0; i < block.count; ++i) scratch_.objects.emplace_back(UnfilledLists{});
    scratch_.children.resize(block.begin + block.count);
    j.EachElement([&](size_t i, View element) {
      const auto scope = Index(i);
      Object(element, block.begin + i);
    });
    return block;
  }
  std::vector<StageObjectData> Place(Block block) {
    std::vector<StageObjectData> out;
    out.reserve(block.count);
    for (size_t i = block.begin; i < block.begin + block.count; ++i) {
      StageObjectData& o = scratch_.objects[i];
      o.childObjects = Place(scratch_.children[i]);
      out.push_back(std::move(o));
    }
    return out;
  }

  // The `_sprites` list of state 0 in a file's list of states.
  View FirstStateSprites(View states) const {
    std::optional<View> sprites;
    states.EachElement([&](size_t i, View state) {
      if (i == 0) sprites = Members<kStateKeys>(state).Find("_sprites");
    });
    return *sprites;
  }

  // Decodes the object into its pending entry `at` (started with
  // UnfilledLists), its children into a block of their own.
  void Object(View j, size_t at) {
    ExpectObject(j);
    const Members<kObjectKeys> fields(j);
    if (depth_ >= kMaxObjectDepth) RefuseWith(j, "objects are nested more than {} levels deep", kMaxObjectDepth);
    ++depth_;
    {
      StageObjectData& o = scratch_.objects[at];
      Field<&Decoder::String>(fields, "_name", o._name);
      Field<&Decoder::Layer>(fields, "_layer", o._layer);
      Field<&Decoder::Vector>(fields, "_position", o._position);
      Field<&Decoder::Vector>(fields, "_scale", o._scale);
      Field<&Decoder::Bool>(fields, "_isSpawn", o._isSpawn);
      Field<&Decoder::Bool>(fields, "_isReverse", o._isReverse);
      Field<&Decoder::Bool>(fields, "_isShortDraw", o._isShortDraw);
      Field<&Decoder::Bool>(fields, "_isMask", o._isMask);
    }
    if (const auto block = ObjectListField(fields, "childObjects")) scratch_.children[at] = *block;
    // Found again by index: the pending list may have grown under the children.
    StageObjectData& o = scratch_.objects[at];
    if (!ListField<&Decoder::State>(fields, "_stageObjectEventResource", o._stageObjectEventResource))
      o._stageObjectEventResource = StageObjectData{}._stageObjectEventResource;
    // Either list is empty only as the file gave it, so the file has it.
    if (o._stageObjectEventResource.empty() || o._stageObjectEventResource.front()._sprites.empty()) {
      const View states = *fields.Find("_stageObjectEventResource");
      const auto statesScope = Key("_stageObjectEventResource");
      if (o._stageObjectEventResource.empty()) Refuse(states, "an object needs at least one state");
      const auto first = Index(0);
      const auto sprites = Key("_sprites");
      Refuse(FirstStateSprites(states), "state 0 needs at least one entry (an empty entry will do)");
    }
    --depth_;
  }

  trovik::ResourceStore& store_;
  const std::string& source_;
  std::array<Segment, kMaxPathSteps> path_;  // the first pathSteps_ are in scope
  size_t pathSteps_ = 0;
  Scratch scratch_;
  int depth_ = 0;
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

template <class View>
std::optional<LevelData> Decode(View root, trovik::ResourceStore& store, const std::string& sourceName) {
  try {
    Decoder<View> decoder(store, sourceName);
    return decoder.Level(root);
  } catch (const Refusal& refusal) {
    trovik::debug::LogError(refusal.line);
  } catch (const std::exception& e) {
    trovik::debug::LogError(fmt::format("Stage {}: cannot be decoded: {}", Quote(sourceName), e.what()));
  }
  return std::nullopt;
}

// The file's text followed by the padding simdjson reads past the end, in a
// buffer the thread keeps between stage loads as it keeps the parser: a load
// then makes no large allocation, whose first use would also make the heap
// sweep up every small block the last record freed. The buffer grows to the
// largest stage file read. None when the file cannot be read.
std::optional<std::string_view> ReadPadded(const std::filesystem::path& file) {
  thread_local std::vector<char> buffer;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  // Unbuffered: the text is read in one call straight into the buffer.
  std::setvbuf(f, nullptr, _IONBF, 0);
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  bool ok = length >= 0 && length != LONG_MAX && std::fseek(f, 0, SEEK_SET) == 0;
  const auto size = static_cast<size_t>(ok ? length : 0);
  if (ok && buffer.size() < size + simdjson::SIMDJSON_PADDING) buffer.resize(size + simdjson::SIMDJSON_PADDING);
  ok = ok && std::fread(buffer.data(), 1, size, f) == size;
  if (std::fclose(f) != 0 || !ok) return std::nullopt;
  return std::string_view(buffer.data(), size);
}

// Reads and parses the file with simdjson. None when the file cannot be read
// or simdjson refuses the text; the caller then goes the store's way, which
// writes the usual error line for a broken file (nesting past the shared
// limit among them) and also takes what only nlohmann accepts (integers
// beyond 64 bits, which it keeps as floats).
std::optional<LevelData> DecodeFileText(const std::filesystem::path& file, trovik::ResourceStore& store,
                                        const std::string& contentPath, bool& parsed) {
  parsed = false;
  const auto text = ReadPadded(file);
  if (!text) return std::nullopt;
  // One parser per thread keeps its buffers between stage loads.
  // Its depth limit is the shared one, so both ways refuse the same texts (a
  // later, larger file keeps the depth set here).
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser p;
    constexpr size_t kFirstCapacity = 64 * 1024;
    if (p.allocate(kFirstCapacity, static_cast<size_t>(trovik::kMaxJsonDepth)) != simdjson::SUCCESS) {
      // Left at the library's depth: deeper texts still end at the store's refusal.
    }
    return p;
  }();
  if (parser.parse(text->data(), text->size(), false).error() != simdjson::SUCCESS) return std::nullopt;
  parsed = true;
  const auto document = SimdJsonView::DocumentOf(parser);
  return Decode(SimdJsonView::Root(document), store, contentPath);
}

}  // namespace

std::optional<LevelData> DecodeLevelData(const json& j, trovik::ResourceStore& store, const std::string& sourceName) {
  return Decode(NlohmannJsonView(j), store, sourceName);
}

std::optional<LevelData> LoadLevelDataRecord(trovik::ResourceStore& store, const std::string& contentPath) {
  if (contentPath.empty()) {
    trovik::debug::LogError("Stage \"\": no record path given");
    return std::nullopt;
  }
  // The store's path checks decide which file this is (and write the line for
  // a refused or missing path).
  const auto file = store.Resolve(contentPath);
  if (!file) return std::nullopt;
  bool parsed = false;
  auto level = DecodeFileText(*file, store, contentPath, parsed);
  if (parsed) return level;
  return LoadParsedLevelDataRecord(store, contentPath);
}

std::optional<LevelData> LoadParsedLevelDataRecord(trovik::ResourceStore& store, const std::string& contentPath) {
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
