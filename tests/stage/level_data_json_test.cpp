// The stored form of stage records: every field read and written under its
// name, missing keys taking the new-record defaults, and bad content refused
// with one error line that names the file and the field.
#include "stage/level_data_json.h"

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/log_lines.h"

namespace TrovikEditor {
namespace {

using E = TrovikEvent;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trovik::Log;
using trovik::LogLevel;
using trovik::test::ErrorLines;

// Content paths in these tests are relative to this folder. It serves both the resource store and
// ReadJson.
const std::string kRoot = std::string(TROVIK_TEST_FIXTURES) + "/stage";

// Reads the fixture without the store or the decoder, so the encoder's output is compared with the
// file itself. If the file cannot be opened, json::parse throws and the test fails.
json ReadJson(const std::string& contentPath) {
  std::ifstream in(kRoot + "/" + contentPath);
  return json::parse(in);
}

class LevelDataJsonTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, and the tests count its error lines exactly, so lines
  // left by another test would break them.
  void SetUp() override { Log::Get().Clear(); }
  void TearDown() override { Log::Get().Clear(); }

  trovik::SpriteHandle Sprite(const std::string& path) { return store_.LoadSprite(path); }
  trovik::AudioClipHandle Clip(const std::string& path) { return store_.LoadAudioClip(path); }

  // The record of LevelDatas/every_field.json, built by hand.
  LevelData EveryField();

  // The hand-built record and the decoder both load through this one store. It returns the same
  // resource for the same path, so the handles in the two records can compare equal.
  trovik::ResourceStore store_{{kRoot}};
};

// Lets a call to Step name only the lists it needs. Designated initializers must follow the order
// of declaration, so ints come before floats, then strings, vectors, sprites and clips.
struct Lists {
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> strings;
  std::vector<trovik::Vec2> vectors;
  std::vector<trovik::SpriteHandle> sprites;
  std::vector<trovik::AudioClipHandle> clips;
};

// Overwrites all six lists, so a step made with only a kind has none. Constructing
// EventResourceContainer from a kind is different: some kinds then start with slots already
// filled.
EventResourceContainer Step(E kind, Lists l = {}) {
  EventResourceContainer s;
  s._event = kind;
  s._intResources = l.ints;
  s._floatResources = l.floats;
  s._stringResources = l.strings;
  s._vectorResources = l.vectors;
  s._spriteResources = l.sprites;
  s._clipResources = l.clips;
  return s;
}

// Pass nullptr as the sprite for a list that has no trigger picture.
EventResources List(TrovikEventTrigger trigger, trovik::SpriteHandle sprite,
                    std::vector<EventResourceContainer> events) {
  EventResources list;
  list._trigger = trigger;
  list._triggerSprite = std::move(sprite);
  list._events = std::move(events);
  return list;
}

// Must agree with every_field.json key by key, since one test decodes the file and compares it
// with this record and another encodes this record and compares it with the file. A new field
// therefore needs a value in both places.
LevelData LevelDataJsonTest::EveryField() {
  using T = TrovikEventTrigger;
  LevelData l;
  l._version = "1.0.6";
  l._stageNumber = 12;
  // Fractions here and below, such as 0.75, -120.5 and 1.25, are exact in binary. They survive the
  // way from text to float and back, so the tests can compare with plain equality.
  l._stageColor = {0.75f, 0.5f, 0.25f, 1.0f};
  l._playerData._startPosition = {-120.5f, -300.0f};
  l._playerData._sprite = Sprite("Stages/hero.png");
  l._playerData._playerStateData = {{Sprite("Stages/hero.png"), nullptr},
                                    {Sprite("Stages/hero_wet.png"), Sprite("Stages/bucket.png")}};
  l._backGround = Sprite("Stages/back.png");
  l._stageSelectImage = Sprite("Stages/select.png");
  l._stageItems = {{Sprite("Stages/key.png"), "Key"}, {Sprite("Stages/bucket.png"), "Bucket"}};

  StageObjectData keyhole;
  keyhole._name = "Keyhole";
  keyhole._layer = 8;
  keyhole._position = {0, 12};

  StageObjectData door;
  door._name = "Door";
  door._layer = 3;
  door._position = {250, -40.5f};
  door._scale = {80, 120};
  door._isSpawn = false;
  door._isReverse = true;
  door._isShortDraw = true;
  door._isMask = true;
  // Copies keyhole, so everything must be set on it before this line. The same goes for closed,
  // open and door where they are put into their lists.
  door.childObjects = {keyhole};
  StageObjectEventResources closed;
  closed._sprite = Sprite("Stages/door.png");
  closed._sprites = {Sprite("Stages/door.png")};
  closed._tapEventResources = {List(T::タップ, nullptr, {Step(E::オブジェクト生成, {.strings = {"Keyhole"}})})};
  closed._displayMoveEventResources = {List(T::画面遷移, nullptr, {})};
  DragEventResources drag;
  // List returns only the base part. Assigning through a base reference fills the inherited fields
  // and leaves _triggerItem to be set separately.
  static_cast<EventResources&>(drag) =
      List(T::ドラッグ, Sprite("Stages/key.png"), {Step(E::アイテム削除, {.strings = {"Key"}})});
  drag._triggerItem = Sprite("Stages/key.png");
  closed._dragEventResources = {drag};
  // Order matters to ReadsEveryField: it looks up the list at index 3 and expects its key.png
  // handle to be the one the first stage item holds.
  closed._eventResources = {
      List(T::タップ, nullptr, {Step(E::アイテム分岐, {.ints = {0, 1, 2}, .strings = {"", "Key"}})}),
      List(T::なし, nullptr,
           {Step(E::ステート変更, {.ints = {1}, .strings = {"Door"}}),
            Step(E::音再生, {.clips = {Clip("Sounds/knock.wav")}}),
            Step(E::アイテム取得, {.strings = {"Bucket"}})}),
      List(T::なし, nullptr, {Step(E::イベント遅延, {.floats = {1.25f}})}),
      List(T::ドラッグ, Sprite("Stages/key.png"),
           {Step(E::オブジェクト分岐, {.ints = {0, 1, 2}, .strings = {"", "Keyhole"}}),
            Step(E::ステート分岐, {.ints = {0, 1, 2, 1}, .strings = {"", "Door"}}),
            Step(E::プレイヤー分岐, {.ints = {0, 1, 2, 1}, .strings = {""}}),
            Step(E::ゲームクリア, {.sprites = {Sprite("Stages/clear.png")}})}),
      List(T::画面遷移, nullptr, {Step(E::ゲームオーバー, {.sprites = {Sprite("Stages/fail.png")}})}),
  };
  StageObjectEventResources open;
  open._sprites = {Sprite("Stages/door_open.png"), Sprite("Stages/door.png")};
  open.animationTime = 0.5f;
  door._stageObjectEventResource = {closed, open};
  l._stageObjects = {door};

  // Uses 19 different kinds. The remaining seven, which are the four branch kinds, ステート変更, ゲームクリア
  // and ゲームオーバー, occur only in the door's lists. That makes the 26 that FixtureUsesEveryEventKind
  // counts, so moving or dropping a step can break that test.
  l._startEventContainers = {
      Step(E::オブジェクト生成, {.strings = {"Door"}}),
      Step(E::オブジェクト移動, {.ints = {3}, .floats = {0.5f}, .strings = {"Door"}, .vectors = {{10.5f, -20}}}),
      Step(E::オブジェクト削除, {.strings = {"Keyhole"}}),
      Step(E::アイテム取得, {.strings = {"Key"}}),
      Step(E::アイテム合成, {.strings = {"Bucket", "Key", "Key"}}),
      Step(E::アイテム削除, {.strings = {"Key"}}),
      Step(E::イベント遅延, {.floats = {0.25f}}),
      Step(E::音再生, {.clips = {nullptr, Clip("Sounds/knock.wav")}}),
      Step(E::フェードイン, {.floats = {0.25f}}),
      Step(E::フェードアウト, {.floats = {0.75f}}),
      Step(E::主人公非表示),
      Step(E::主人公表示),
      Step(E::レイヤ変更, {.ints = {8}, .strings = {"Door"}}),
      Step(E::オブジェクト反転, {.strings = {"Door"}}),
      Step(E::オブジェクト回転, {.floats = {90, 0.5f}, .strings = {"Door"}}),
      Step(E::ステージ変更, {.strings = {"Stage 13b"}}),
      Step(E::主人公ステート変更, {.ints = {1}}),
      Step(E::画面固定),
      Step(E::MAX),
  };
  // The texts cover non-ASCII characters and line breaks, both of which must come through JSON
  // unchanged.
  l._hintTexts = {"扉の鍵を探そう。\n二行目", "Find the key.\nSecond line", "找钥匙。", "找鑰匙。", "열쇠를 찾자."};
  l._answerTexts = {"鍵で扉を開ける", "Open the door with the key", "用钥匙开门", "用鑰匙開門", "열쇠로 문을 연다"};
  return l;
}

// A set ignores repeats and keeps its values sorted, so the caller can read the count, the
// smallest and the largest kind from it.
void CollectKinds(const std::vector<EventResourceContainer>& steps, std::set<int>& kinds) {
  for (const auto& s : steps) kinds.insert(static_cast<int>(s._event));
}

// Visits each state's four groups of lists and then goes down into the child objects. A further
// group of lists would need its own loop here, or its steps would go uncounted.
void CollectKinds(const std::vector<StageObjectData>& objects, std::set<int>& kinds) {
  for (const auto& o : objects) {
    for (const auto& state : o._stageObjectEventResource) {
      for (const auto& l : state._eventResources) CollectKinds(l._events, kinds);
      for (const auto& l : state._tapEventResources) CollectKinds(l._events, kinds);
      for (const auto& l : state._displayMoveEventResources) CollectKinds(l._events, kinds);
      for (const auto& l : state._dragEventResources) CollectKinds(l._events, kinds);
    }
    CollectKinds(o.childObjects, kinds);
  }
}

TEST_F(LevelDataJsonTest, ReadsEveryField) {
  const auto loaded = LoadLevelDataRecord(store_, "LevelDatas/every_field.json");
  // An assertion, because the lines below dereference the result. On failure it prints the logged
  // errors, which name the refused field.
  ASSERT_TRUE(loaded.has_value()) << ::testing::PrintToString(ErrorLines());
  EXPECT_EQ(*loaded, EveryField());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
  // Equal pictures are one shared resource.
  EXPECT_EQ(loaded->_stageItems[0]._sprite.get(),
            loaded->_stageObjects[0]._stageObjectEventResource[0]._eventResources[3]._triggerSprite.get());
  // Shows that the picture was really decoded and that the handle carries more than a path.
  EXPECT_EQ(loaded->_stageItems[0]._sprite->width, 2);
}

TEST_F(LevelDataJsonTest, FixtureUsesEveryEventKind) {
  const LevelData level = EveryField();
  std::set<int> kinds;
  CollectKinds(level._startEventContainers, kinds);
  CollectKinds(level._stageObjects, kinds);
  // Together the three checks leave no gap: 26 different whole numbers with smallest 0 and largest
  // 25 must be exactly 0 to 25.
  EXPECT_EQ(kinds.size(), 26u);
  EXPECT_EQ(*kinds.begin(), 0);
  EXPECT_EQ(*kinds.rbegin(), 25);
}

// The fixture writes every key of every record, so writing the record back
// must give the same JSON: the encoder uses exactly the stored names.
TEST_F(LevelDataJsonTest, WritesTheStoredForm) {
  // JSON objects compare by key and value, so the order of keys in the file plays no part. A
  // missing, extra or misspelt key makes them differ.
  EXPECT_EQ(EncodeLevelData(EveryField()), ReadJson("LevelDatas/every_field.json"));
}

TEST_F(LevelDataJsonTest, RoundTripThroughTextKeepsEveryField) {
  const LevelData level = EveryField();
  // Going through real text also covers the escaping of strings and the printing of numbers, which
  // comparing JSON values in memory would not.
  const std::string text = EncodeLevelData(level).dump(2);
  const auto back = DecodeLevelData(json::parse(text), store_, "round trip");
  ASSERT_TRUE(back.has_value()) << ::testing::PrintToString(ErrorLines());
  EXPECT_EQ(*back, level);
}

TEST_F(LevelDataJsonTest, RoundTripOfNewRecordsAndNewStepsOfEveryKind) {
  LevelData level;
  StageObjectData object;
  object.childObjects.push_back(StageObjectData{});
  object._stageObjectEventResource[0]._eventResources.push_back(EventResources{});
  // 25 is the last kind. This bound must grow with the enum, as must the numbers in
  // FixtureUsesEveryEventKind.
  for (int kind = 0; kind <= 25; ++kind) {
    // Constructs the step from its kind, so it carries that kind's starting slots, unlike the Step
    // helper.
    object._stageObjectEventResource[0]._eventResources[0]._events.emplace_back(static_cast<E>(kind));
    level._startEventContainers.emplace_back(static_cast<E>(kind));
  }
  object._stageObjectEventResource[0]._dragEventResources.push_back(DragEventResources{});
  level._stageObjects.push_back(object);
  level._stageItems.push_back(StageItemData{});

  const auto back = DecodeLevelData(json::parse(EncodeLevelData(level).dump()), store_, "round trip");
  ASSERT_TRUE(back.has_value()) << ::testing::PrintToString(ErrorLines());
  EXPECT_EQ(*back, level);
  // The empty sprite and clip slots of the stage-end and sound kinds survive.
  EXPECT_EQ(back->_startEventContainers[6]._spriteResources, std::vector<trovik::SpriteHandle>{nullptr});
  EXPECT_EQ(back->_startEventContainers[10]._clipResources, std::vector<trovik::AudioClipHandle>{nullptr});
  EXPECT_EQ(back->_startEventContainers[1]._intResources, std::vector<int>{1});
}

TEST_F(LevelDataJsonTest, EmptyObjectIsANewRecord) {
  const auto level = DecodeLevelData(json::object(), store_, "LevelDatas/empty.json");
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(*level, LevelData{});
  EXPECT_TRUE(ErrorLines().empty());
}

// Missing keys and null take the new-record defaults, except that an event
// step starts with no lists: its lists are the ones in the file.
TEST_F(LevelDataJsonTest, MissingKeysTakeDefaults) {
  const auto level = LoadLevelDataRecord(store_, "LevelDatas/sparse.json");
  ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(ErrorLines());
  EXPECT_TRUE(ErrorLines().empty());
  EXPECT_EQ(level->_stageNumber, 4);
  EXPECT_EQ(level->_backGround, nullptr);
  EXPECT_EQ(level->_stageSelectImage, nullptr);
  EXPECT_EQ(level->_playerData, PlayerData{});
  EXPECT_EQ(level->_hintTexts, LevelData{}._hintTexts);
  ASSERT_EQ(level->_stageObjects.size(), 2u);
  EXPECT_EQ(level->_stageObjects[0], StageObjectData{});
  EXPECT_EQ(level->_stageObjects[1]._name, "Object");
  ASSERT_EQ(level->_stageObjects[1]._stageObjectEventResource.size(), 2u);
  EXPECT_EQ(level->_stageObjects[1]._stageObjectEventResource[0], StageObjectEventResources{});
  // Only state 0 must have a picture entry.
  EXPECT_TRUE(level->_stageObjects[1]._stageObjectEventResource[1]._sprites.empty());
  ASSERT_EQ(level->_stageItems.size(), 1u);
  EXPECT_EQ(level->_stageItems[0]._name, "Item");
  ASSERT_EQ(level->_startEventContainers.size(), 3u);
  EXPECT_EQ(level->_startEventContainers[0], EventResourceContainer{});
  // Step gives six empty lists, so this fails if the decoder fills in the slots that a step
  // constructed in code may start with.
  EXPECT_EQ(level->_startEventContainers[1], Step(E::オブジェクト移動));
  EXPECT_TRUE(level->_startEventContainers[1]._intResources.empty());
  EXPECT_EQ(level->_startEventContainers[2], Step(E::アイテム合成, {.strings = {"Bucket"}}));
}

TEST_F(LevelDataJsonTest, EveryLayerNumberIsAccepted) {
  for (int layer = 0; layer <= 8; ++layer) {
    // The innermost braces are a key and value pair, the next make an object of it, and the third
    // make an array holding that object. With one pair of braces fewer, _stageObjects would be an
    // object and be refused.
    const json j = {{"_stageObjects", {{{"_layer", layer}}}}};
    const auto level = DecodeLevelData(j, store_, "layers");
    ASSERT_TRUE(level.has_value()) << layer;
    EXPECT_EQ(level->_stageObjects[0]._layer, layer);
  }
  EXPECT_TRUE(ErrorLines().empty());
}

// A missing or unreadable sound is reported but keeps the record: the step
// plays nothing.
TEST_F(LevelDataJsonTest, MissingSoundIsReportedAndLeftSilent) {
  const auto level = LoadLevelDataRecord(store_, "LevelDatas/missing_sound.json");
  ASSERT_TRUE(level.has_value());
  ASSERT_EQ(level->_startEventContainers.size(), 4u);
  // The lost sound leaves a null in its slot. The slot is not removed, so the positions of other
  // clips in a step do not shift.
  EXPECT_EQ(level->_startEventContainers[0]._clipResources, std::vector<trovik::AudioClipHandle>{nullptr});
  EXPECT_EQ(level->_startEventContainers[1]._clipResources, std::vector<trovik::AudioClipHandle>{nullptr});
  ASSERT_NE(level->_startEventContainers[2]._clipResources[0], nullptr);
  EXPECT_EQ(level->_startEventContainers[2]._clipResources[0]->path, "Sounds/knock.wav");
  const auto errors = ErrorLines();
  // Step 0 gives one line, step 1 two (the store's and the decoder's), step 2 none and step 3 one,
  // which makes four in this order.
  ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0],
            "Stage \"LevelDatas/missing_sound.json\": _startEventContainers[0]._clipResources[0]: "
            "sound not found: \"Sounds/nowhere.wav\"; it stays silent");
  // The store says why the file is unusable; the next line says where it is used.
  EXPECT_THAT(errors[1], StartsWith("Resource file is empty: \"Sounds/empty.wav\""));
  EXPECT_EQ(errors[2],
            "Stage \"LevelDatas/missing_sound.json\": _startEventContainers[1]._clipResources[0]: "
            "sound \"Sounds/empty.wav\" cannot be loaded; it stays silent");
  // Every use of a lost sound is reported; a good one is shared.
  EXPECT_EQ(errors[3],
            "Stage \"LevelDatas/missing_sound.json\": _startEventContainers[3]._clipResources[1]: "
            "sound not found: \"Sounds/nowhere.wav\"; it stays silent");
  // The good clip in step 3 is the same resource as in step 2, and the lost one beside it does not
  // affect it.
  EXPECT_EQ(level->_startEventContainers[3]._clipResources[0], level->_startEventContainers[2]._clipResources[0]);
  EXPECT_EQ(level->_startEventContainers[3]._clipResources[1], nullptr);
}

struct BadCase {
  const char* file;         // under LevelDatas/bad/
  const char* fieldAndWhy;  // the error line after 'Stage "<file>": '
  // Null by default, so most cases list two values. A case that sets it expects two error lines
  // instead of one.
  const char* storeLine = nullptr;  // the store's own line before it, when it writes one
};

// Each path shows how far the decoder had descended, with the index at each array. A lost picture
// refuses the record, while a lost sound does not. The number 4294967296 is 2 to the power 32:
// simply cut to 32 bits it would turn into 0 and pass unnoticed.
const BadCase kBadCases[] = {
    {"not_an_object.json", "expected a JSON object (a stage record)"},
    {"stage_number_string.json", "_stageNumber: expected an integer"},
    {"stage_number_too_large.json", "_stageNumber: 4294967296 does not fit a 32-bit integer"},
    {"colour_three_channels.json", "_stageColor: expected [r, g, b, a]"},
    {"player_not_object.json", "_playerData: expected an object"},
    {"player_without_states.json", "_playerData._playerStateData: the protagonist needs at least one state"},
    {"player_position_text.json", "_playerData._startPosition[1]: expected a number"},
    {"objects_not_array.json", "_stageObjects: expected an array"},
    {"spawn_not_bool.json", "_stageObjects[1]._isSpawn: expected true or false"},
    {"layer_12.json", "_stageObjects[1].childObjects[0]._layer: 12 is not a layer number (0 to 8)"},
    {"layer_negative.json", "_stageObjects[0]._layer: -1 is not a layer number (0 to 8)"},
    {"trigger_9.json",
     "_stageObjects[0]._stageObjectEventResource[0]._eventResources[1]._trigger: "
     "9 is not a trigger (0 なし, 1 タップ, 2 ドラッグ, 3 画面遷移)"},
    {"drag_trigger_text.json",
     "_stageObjects[0]._stageObjectEventResource[1]._dragEventResources[0]._trigger: expected an integer"},
    {"event_40.json", "_startEventContainers[2]._event: 40 is not an event kind (0 to 25)"},
    {"event_negative.json",
     "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._events[0]._event: "
     "-1 is not an event kind (0 to 25)"},
    {"event_not_object.json", "_startEventContainers[0]: expected an object"},
    {"int_slot_fraction.json", "_startEventContainers[0]._intResources[1]: expected an integer"},
    {"vector_slot_short.json", "_startEventContainers[0]._vectorResources[0]: expected [x, y]"},
    {"hint_not_text.json", "_hintTexts[1]: expected a string"},
    {"no_states.json",
     "_stageObjects[2].childObjects[0]._stageObjectEventResource: an object needs at least one state"},
    {"state_zero_without_sprites.json",
     "_stageObjects[0]._stageObjectEventResource[0]._sprites: "
     "state 0 needs at least one entry (an empty entry will do)"},
    {"sprite_number.json",
     "_stageObjects[0]._stageObjectEventResource[0]._sprites[0]: expected a picture's content path, \"\" or null"},
    {"missing_background.json", "_backGround: picture not found: \"Stages/nowhere.png\""},
    {"missing_trigger_sprite.json",
     "_stageObjects[0]._stageObjectEventResource[0]._eventResources[0]._triggerSprite: "
     "picture not found: \"Stages/lost_key.png\""},
    {"unsafe_sprite_path.json",
     "_stageItems[0]._sprite: \"../secret.png\" is not a content path (relative, \"/\" between names, "
     "no \".\" or \"..\")"},
    {"unreadable_sprite.json", "_stageItems[1]._sprite: picture \"Stages/not_a_picture.png\" cannot be loaded",
     "Resource is not a readable picture: \"Stages/not_a_picture.png\""},
    {"clip_number.json",
     "_startEventContainers[0]._clipResources[0]: expected a sound's content path, \"\" or null"},
};

// Names the fixture file in GoogleTest's messages; otherwise they would show the raw bytes of the
// pointers.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.file; }

class BadStageTest : public LevelDataJsonTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadStageTest, IsRefusedWithOneLineNamingFileAndField) {
  const BadCase& c = GetParam();
  const std::string path = std::string("LevelDatas/bad/") + c.file;
  EXPECT_FALSE(LoadLevelDataRecord(store_, path).has_value());
  const auto errors = ErrorLines();
  const std::string expected = "Stage \"" + path + "\": " + c.fieldAndWhy;
  if (c.storeLine == nullptr) {
    // Exactly one line: a refused record must not bring further messages about the same or later
    // fields.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], expected);
  } else {
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    // Only the beginning of the store's line is compared, because more text may follow it. The
    // decoder's line must match in full and come second.
    EXPECT_THAT(errors[0], StartsWith(c.storeLine));
    EXPECT_EQ(errors[1], expected);
  }
}

// GoogleTest allows no dots in a test name, so the name is built from the file name up to its
// first dot. Underscores are dropped and the character after each is raised, so "layer_12.json"
// gives "Layer12". Two files must not shorten to the same name.
INSTANTIATE_TEST_SUITE_P(Fixtures, BadStageTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                           // "no_states.json" -> "NoStates"
                           std::string name;
                           bool upper = true;
                           for (const char* ch = param.param.file; *ch != '\0' && *ch != '.'; ++ch) {
                             if (*ch == '_') {
                               upper = true;
                             } else {
                               name += upper ? static_cast<char>(std::toupper(*ch)) : *ch;
                               upper = false;
                             }
                           }
                           return name;
                         });

TEST_F(LevelDataJsonTest, MalformedJsonIsReportedByTheStore) {
  EXPECT_FALSE(LoadLevelDataRecord(store_, "LevelDatas/bad/malformed.json").has_value());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  // The text fails to parse before any field is looked at, so the line begins with the store's
  // wording and not with "Stage".
  EXPECT_THAT(errors[0], StartsWith("Malformed JSON in record \"LevelDatas/bad/malformed.json\" (line 4, column 1)"));
}

TEST_F(LevelDataJsonTest, MissingRecordIsReportedByTheStore) {
  EXPECT_FALSE(LoadLevelDataRecord(store_, "LevelDatas/nowhere.json").has_value());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Resource not found: \"LevelDatas/nowhere.json\""));
  // Cleared so that the count below covers only the call with the empty path.
  Log::Get().Clear();
  EXPECT_FALSE(LoadLevelDataRecord(store_, "").has_value());
  EXPECT_EQ(ErrorLines().size(), 1u);
}

// Builds one chain of objects, depth levels in all. The innermost counts as level 1 and each pass
// of the loop wraps a parent around it, so Nested(3) makes two passes. Every other key is left out
// and takes its default.
json Nested(int depth) {
  json object = json::object();
  for (int i = 1; i < depth; ++i) object = {{"childObjects", json::array({object})}};
  return {{"_stageObjects", json::array({object})}};
}

TEST_F(LevelDataJsonTest, NestingIsBounded) {
  // Tests both sides of the limit: 64 levels are accepted without a message and 65 are refused.
  EXPECT_TRUE(DecodeLevelData(Nested(64), store_, "deep").has_value());
  EXPECT_TRUE(ErrorLines().empty());
  EXPECT_FALSE(DecodeLevelData(Nested(65), store_, "deep").has_value());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  std::string path = "_stageObjects[0]";
  // Adds 64 child steps to the top object, which leads to the object on level 65, the first one
  // too deep. The error must name that object and not the top one.
  for (int i = 1; i < 65; ++i) path += ".childObjects[0]";
  EXPECT_EQ(errors[0], "Stage \"deep\": " + path + ": objects are nested more than 64 levels deep");
}

TEST_F(LevelDataJsonTest, SourceNameIsQuotedInTheLine) {
  // An array is not a stage record, so decoding fails at once and the line shows how the source
  // name is written. Its inner quotes must appear with backslashes, so that the end of the name
  // stays clear.
  EXPECT_FALSE(DecodeLevelData(json::array(), store_, "odd \"name\"").has_value());
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_THAT(ErrorLines()[0], StartsWith("Stage \"odd \\\"name\\\"\": "));
}

}  // namespace
}  // namespace TrovikEditor
