// The stage records, the event kinds and the authoring menus: new-record
// defaults, the per-kind defaults of a new step, the name table and the menus.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage/event_menus.h"
#include "stage/event_resource_container.h"
#include "stage/level_data.h"
#include "stage/trovik_event.h"

namespace TrovikEditor {
namespace {

using E = TrovikEvent;

// Both text lists of a new level are compared with this by vector equality, so the order of the
// entries counts as well as their content.
const std::vector<std::string> kPlaceholders = {"jp", "us", "zh-cn", "zh-tw", "ko"};

TEST(StageRecords, NewLevelDataDefaults) {
  const LevelData level;
  EXPECT_EQ(level._version, "1.0.6");
  EXPECT_EQ(level._stageNumber, 0);
  EXPECT_EQ(level._stageColor, (trovik::Color{1, 1, 1, 1}));
  // ASSERT rather than EXPECT, because the next lines index entry 0 and would read past the end of
  // an empty list.
  ASSERT_EQ(level._playerData._playerStateData.size(), 1u);
  EXPECT_EQ(level._playerData._playerStateData[0]._playerSprite, nullptr);
  EXPECT_EQ(level._playerData._playerStateData[0]._triggerSprite, nullptr);
  EXPECT_EQ(level._playerData._startPosition, (trovik::Vec2{0, 0}));
  EXPECT_EQ(level._playerData._sprite, nullptr);
  EXPECT_EQ(level._backGround, nullptr);
  EXPECT_EQ(level._stageSelectImage, nullptr);
  EXPECT_TRUE(level._stageItems.empty());
  EXPECT_TRUE(level._stageObjects.empty());
  EXPECT_TRUE(level._startEventContainers.empty());
  EXPECT_EQ(level._hintTexts, kPlaceholders);
  EXPECT_EQ(level._answerTexts, kPlaceholders);
  EXPECT_EQ(level._hintTexts.front(), "jp");
  EXPECT_EQ(level._hintTexts.back(), "ko");
}

TEST(StageRecords, NewStageObjectHasOneStateWithOneEmptySprite) {
  const StageObjectData object;
  EXPECT_EQ(object._name, "Object");
  EXPECT_EQ(object._layer, 0);
  EXPECT_EQ(object._position, (trovik::Vec2{0, 0}));
  EXPECT_EQ(object._scale, (trovik::Vec2{100, 100}));
  EXPECT_TRUE(object._isSpawn);
  EXPECT_FALSE(object._isReverse);
  EXPECT_FALSE(object._isShortDraw);
  EXPECT_FALSE(object._isMask);
  EXPECT_TRUE(object.childObjects.empty());
  ASSERT_EQ(object.StageObjectEventResource().size(), 1u);
  const StageObjectEventResources& state = object.StageObjectEventResource()[0];
  ASSERT_EQ(state._sprites.size(), 1u);
  // A new state has a list of one slot holding null, which is not the same as an empty list: code
  // that reads entry 0 of a new object finds a slot there.
  EXPECT_EQ(state._sprites[0], nullptr);
  EXPECT_EQ(state._sprite, nullptr);
  EXPECT_EQ(state.animationTime, 0);
  EXPECT_TRUE(state.TapEventResources().empty());
  EXPECT_TRUE(state.displayMoveEventResources().empty());
  EXPECT_TRUE(state.DragEventResources().empty());
  EXPECT_TRUE(state.EventResources().empty());
  EXPECT_EQ(object.FirstStateSprite(), nullptr);
}

// The decoder's starting records differ from new ones only in the lists it
// fills from the file.
TEST(StageRecords, UnfilledListsStartEmptyAndNothingElseDiffers) {
  StageObjectData object{UnfilledLists{}};
  EXPECT_TRUE(object._stageObjectEventResource.empty());
  // Only the emptied list is put back to its default before the whole records are compared, so a
  // difference in any other field that the comparison covers makes the test fail.
  object._stageObjectEventResource = StageObjectData{}._stageObjectEventResource;
  EXPECT_EQ(object, StageObjectData{});

  // The same check one level down: here the list of sprites is the one that starts empty.
  StageObjectEventResources state{UnfilledLists{}};
  EXPECT_TRUE(state._sprites.empty());
  state._sprites = StageObjectEventResources{}._sprites;
  EXPECT_EQ(state, StageObjectEventResources{});
}

TEST(StageRecords, OtherNewRecords) {
  EXPECT_EQ(StageItemData{}._name, "Item");
  EXPECT_EQ(StageItemData{}._sprite, nullptr);
  const EventResources list;
  EXPECT_EQ(list.Trigger(), TrovikEventTrigger::なし);
  EXPECT_EQ(list.TriggerSprite(), nullptr);
  EXPECT_TRUE(list.Events().empty());
  EXPECT_EQ(DragEventResources{}._triggerItem, nullptr);
  EXPECT_EQ(PlayerData{}._playerStateData.size(), 1u);
}

TEST(StageRecords, FirstStateSpriteIsEntryZeroOfStateZero) {
  auto a = std::make_shared<const trovik::Sprite>(trovik::Sprite{"a.png"});
  auto b = std::make_shared<const trovik::Sprite>(trovik::Sprite{"b.png"});
  StageObjectData object;
  // Sprite b sits at both neighbouring positions, entry 1 of state 0 and entry 0 of state 1, so a
  // lookup that mixes up either index returns b instead of a.
  object._stageObjectEventResource[0]._sprites = {a, b};
  object._stageObjectEventResource.push_back(StageObjectEventResources{});
  object._stageObjectEventResource[1]._sprites = {b};
  EXPECT_EQ(object.FirstStateSprite(), a);
  // A record that breaks the invariant gets an empty picture, not a crash.
  object._stageObjectEventResource[0]._sprites.clear();
  // State 1 still holds b at this point, so null also shows that the lookup does not move on to a
  // later state when state 0 has no sprites.
  EXPECT_EQ(object.FirstStateSprite(), nullptr);
  object._stageObjectEventResource.clear();
  EXPECT_EQ(object.FirstStateSprite(), nullptr);
}

TEST(StageRecords, PropertiesReadAndReplaceTheirField) {
  auto key = std::make_shared<const trovik::Sprite>(trovik::Sprite{"key.png"});
  EventResources list;
  list.SetTrigger(TrovikEventTrigger::ドラッグ);
  list.SetTriggerSprite(key);
  // Values go in through the setters and are read back from the public fields, which shows that a
  // property and its field are the same storage.
  list.SetEvents({EventResourceContainer(E::画面固定)});
  EXPECT_EQ(list._trigger, TrovikEventTrigger::ドラッグ);
  EXPECT_EQ(list._triggerSprite, key);
  ASSERT_EQ(list._events.size(), 1u);
  EXPECT_EQ(list.Events()[0].Event(), E::画面固定);

  StageObjectEventResources state;
  // The three lists of EventResources get different lengths, 2, 1 and 3, so a setter that filled
  // the wrong one would show up in the sizes below.
  state.SetEventResources({list, list});
  state.SetTapEventResources({list});
  state.SetdisplayMoveEventResources({list, list, list});
  state.SetDragEventResources({DragEventResources{}});
  EXPECT_EQ(state._eventResources.size(), 2u);
  EXPECT_EQ(state._tapEventResources.size(), 1u);
  EXPECT_EQ(state._displayMoveEventResources.size(), 3u);
  EXPECT_EQ(state._dragEventResources.size(), 1u);

  StageObjectData object;
  // A new object already has one state. A size of 2 afterwards, not 3, shows that the setter
  // replaces the list instead of appending to it.
  object.SetStageObjectEventResource({state, state});
  EXPECT_EQ(object._stageObjectEventResource.size(), 2u);

  EventResourceContainer step;
  step.SetEvent(E::音再生);
  EXPECT_EQ(step._event, E::音再生);
}

// A record is a value: a copy (as the play record is made) is deep, and
// changing it leaves the original as it was, but pictures are shared.
TEST(StageRecords, CopyIsDeepButSharesResources) {
  auto door = std::make_shared<const trovik::Sprite>(trovik::Sprite{"door.png"});
  LevelData authored;
  StageObjectData parent;
  parent._name = "Door";
  parent._stageObjectEventResource[0]._sprites = {door};
  parent.childObjects.push_back(StageObjectData{});
  parent.childObjects[0]._layer = 2;
  authored._stageObjects.push_back(parent);

  LevelData copy = authored;
  EXPECT_EQ(copy, authored);
  // The copy is changed at two depths, in a nested child object and in an event list inside a
  // state, because a copy that shared either level would change the authored record too.
  copy._stageObjects[0].childObjects[0]._layer = 7;
  copy._stageObjects[0]._stageObjectEventResource[0]._eventResources.push_back(EventResources{});
  EXPECT_EQ(authored._stageObjects[0].childObjects[0]._layer, 2);
  EXPECT_TRUE(authored._stageObjects[0]._stageObjectEventResource[0]._eventResources.empty());
  EXPECT_NE(copy, authored);
  // The raw pointers are compared, so this needs the very same sprite object and not merely one
  // with an equal path.
  EXPECT_EQ(copy._stageObjects[0].FirstStateSprite().get(), door.get());
}

TEST(StageRecords, EnumerationValues) {
  EXPECT_EQ(static_cast<int>(TrovikEventTrigger::なし), 0);
  EXPECT_EQ(static_cast<int>(TrovikEventTrigger::タップ), 1);
  EXPECT_EQ(static_cast<int>(TrovikEventTrigger::ドラッグ), 2);
  EXPECT_EQ(static_cast<int>(TrovikEventTrigger::画面遷移), 3);
  // The values run against the layer numbers and cannot be computed from them: 10 - 6 gives 4 for
  // レイヤー６, but 10 - 4 would give 6 where レイヤー４ is 5. The values of six and four are adjacent, with
  // none between them for a five.
  EXPECT_EQ(static_cast<int>(LayerNumber::レイヤー１０), 0);
  EXPECT_EQ(static_cast<int>(LayerNumber::レイヤー６), 4);
  EXPECT_EQ(static_cast<int>(LayerNumber::レイヤー４), 5);
  EXPECT_EQ(static_cast<int>(LayerNumber::レイヤー１), 8);
  // The range reaches past both ends of both enumerations, so -1, 4 for the trigger and 9 for the
  // layer are tested as rejected values. The streamed v names the failing value.
  for (int v = -1; v <= 10; ++v) {
    EXPECT_EQ(IsLayerNumberValue(v), v >= 0 && v <= 8) << v;
    EXPECT_EQ(IsTrovikEventTriggerValue(v), v >= 0 && v <= 3) << v;
  }
  EXPECT_EQ(TrovikEventTriggerName(TrovikEventTrigger::画面遷移), "画面遷移");
  EXPECT_EQ(LayerNumberName(LayerNumber::レイヤー４), "レイヤー４");
  EXPECT_EQ(LayerNumberName(static_cast<LayerNumber>(9)), "");
}

TEST(TrovikEvent, NamesAndValues) {
  EXPECT_EQ(TrovikEventName(E::オブジェクト生成), "オブジェクト生成");
  EXPECT_EQ(TrovikEventName(E::レイヤ変更), "レイヤ変更");
  EXPECT_EQ(TrovikEventName(E::主人公ステート変更), "主人公ステート変更");
  EXPECT_EQ(TrovikEventName(E::画面固定), "画面固定");
  EXPECT_EQ(TrovikEventName(E::MAX), "MAX");
  EXPECT_EQ(static_cast<int>(E::MAX), 25);
  EXPECT_EQ(static_cast<int>(E::ステージ変更), 18);
  // A value outside the enumeration gives an empty name. MAX is not such a value: it has a name of
  // its own and passes the value check as 25.
  EXPECT_EQ(TrovikEventName(static_cast<E>(26)), "");
  EXPECT_EQ(TrovikEventName(static_cast<E>(-1)), "");
  // 26 different names for the values 0 to 25 mean that no two kinds share one. The set holds
  // views and not copies, so it relies on the name text outliving each call.
  std::set<std::string_view> names;
  for (int v = 0; v <= 25; ++v) names.insert(TrovikEventName(static_cast<E>(v)));
  EXPECT_EQ(names.size(), 26u);
  EXPECT_TRUE(IsTrovikEventValue(25));
  EXPECT_FALSE(IsTrovikEventValue(26));
  EXPECT_FALSE(IsTrovikEventValue(-1));
}

TEST(TrovikEvent, BranchKindsAreTheFourNamedBranch) {
  std::vector<int> branches;
  // The loop goes well beyond 0 to 25 so that a range test open at one end, such as "19 or more",
  // would put extra numbers in the result.
  for (int v = -2; v <= 40; ++v) {
    if (IsBranchKind(static_cast<E>(v))) branches.push_back(v);
  }
  EXPECT_EQ(branches, (std::vector<int>{19, 20, 21, 22}));
}

// What a new step of each kind holds.
struct NewStepCase {
  // An int and not the enumeration, so that rows can also use values outside it, such as 26, 99
  // and -1.
  int kind;
  // Ints and floats are written out as values, while the lists below are only counted, because a
  // new step does not always start at zero: kind 1 has the int 1.
  std::vector<int> ints;
  std::vector<float> floats;
  size_t strings;  // all empty
  size_t vectors;  // all (0, 0)
  size_t sprites;  // all empty
  size_t clips;    // all empty
};

TEST(EventResourceContainer, NewStepHoldsTheSlotsOfItsKind) {
  // Each row gives the fields in the order of NewStepCase. Row 1 therefore expects one int of 1,
  // one float of 0, one empty string and one zero vector; row 17 expects two floats of 0 and one
  // empty string. Kinds outside the enumeration get no slots.
  const std::vector<NewStepCase> cases = {
      {0, {}, {}, 1, 0, 0, 0},          {1, {1}, {0}, 1, 1, 0, 0},       {2, {}, {}, 1, 0, 0, 0},
      {3, {}, {}, 1, 0, 0, 0},          {4, {}, {}, 3, 0, 0, 0},         {5, {}, {}, 1, 0, 0, 0},
      {6, {}, {}, 0, 0, 1, 0},          {7, {}, {}, 0, 0, 1, 0},         {8, {}, {0}, 0, 0, 0, 0},
      {9, {0}, {}, 1, 0, 0, 0},         {10, {}, {}, 0, 0, 0, 1},        {11, {}, {0}, 0, 0, 0, 0},
      {12, {}, {0}, 0, 0, 0, 0},        {13, {}, {}, 0, 0, 0, 0},        {14, {}, {}, 0, 0, 0, 0},
      {15, {0}, {}, 1, 0, 0, 0},        {16, {}, {}, 1, 0, 0, 0},        {17, {}, {0, 0}, 1, 0, 0, 0},
      {18, {}, {}, 1, 0, 0, 0},         {19, {0, 0, 0}, {}, 2, 0, 0, 0}, {20, {0, 0, 0}, {}, 2, 0, 0, 0},
      {21, {0, 0, 0, 0}, {}, 2, 0, 0, 0}, {22, {0, 0, 0, 0}, {}, 1, 0, 0, 0}, {23, {0}, {}, 0, 0, 0, 0},
      {24, {}, {}, 0, 0, 0, 0},         {25, {}, {}, 0, 0, 0, 0},        {26, {}, {}, 0, 0, 0, 0},
      {99, {}, {}, 0, 0, 0, 0},         {-1, {}, {}, 0, 0, 0, 0},
  };
  for (const NewStepCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    const EventResourceContainer step(static_cast<E>(c.kind));
    // The kind is kept exactly as given, even outside the enumeration: a step made with 99 reports
    // 99.
    EXPECT_EQ(static_cast<int>(step.Event()), c.kind);
    EXPECT_EQ(step._intResources, c.ints);
    EXPECT_EQ(step._floatResources, c.floats);
    // The count is expanded into a full list, so 3 becomes three empty strings and one comparison
    // checks both length and content.
    EXPECT_EQ(step._stringResources, std::vector<std::string>(c.strings, ""));
    EXPECT_EQ(step._vectorResources, std::vector<trovik::Vec2>(c.vectors, trovik::Vec2{0, 0}));
    EXPECT_EQ(step._spriteResources, std::vector<trovik::SpriteHandle>(c.sprites, nullptr));
    EXPECT_EQ(step._clipResources, std::vector<trovik::AudioClipHandle>(c.clips, nullptr));
  }
}

TEST(EventResourceContainer, EdgeCasesOfNewSteps) {
  const EventResourceContainer move(E::オブジェクト移動);
  EXPECT_EQ(move._intResources, std::vector<int>{1});  // linear
  EXPECT_EQ(move._stringResources, std::vector<std::string>{""});
  EXPECT_EQ(move._vectorResources, (std::vector<trovik::Vec2>{trovik::Vec2{0, 0}}));
  EXPECT_EQ(move._floatResources, std::vector<float>{0});
  EXPECT_EQ(EventResourceContainer(E::アイテム合成)._stringResources.size(), 3u);
  EXPECT_EQ(EventResourceContainer(E::プレイヤー分岐)._stringResources.size(), 1u);
  EXPECT_EQ(EventResourceContainer(E::プレイヤー分岐)._intResources.size(), 4u);
  EXPECT_EQ(EventResourceContainer(E::ステート分岐)._stringResources.size(), 2u);
  EXPECT_EQ(EventResourceContainer(E::ステート分岐)._intResources.size(), 4u);
  // The plain constructor is the starting point of a decoded step: no lists.
  const EventResourceContainer plain;
  EXPECT_EQ(plain.Event(), E::オブジェクト生成);
  EXPECT_TRUE(plain._stringResources.empty());
  // A step of kind MAX must equal a plain one whose kind alone was changed, which shows in a
  // single comparison that it has no slots in any list.
  EventResourceContainer noLists;
  noLists._event = E::MAX;
  EXPECT_EQ(EventResourceContainer(E::MAX), noLists);
  // Both have kind 0 and differ only in their slots: the constructor that takes a kind adds one
  // empty string, the plain one adds nothing.
  EXPECT_NE(plain, EventResourceContainer(E::オブジェクト生成));
}

TEST(EventResourceContainer, CopyCopiesKindAndEveryList) {
  EventResourceContainer step(E::オブジェクト移動);
  step._stringResources[0] = "Door";
  step._vectorResources[0] = {3, 4};
  EventResourceContainer copy = step;
  EXPECT_EQ(copy, step);
  copy._stringResources[0] = "Window";
  EXPECT_EQ(step._stringResources[0], "Door");
}

using Menu = std::vector<std::pair<std::string, int>>;

// Owned strings and plain ints let a single comparison check paths, kinds and order against the
// lists below.
Menu AsPairs(const EventMenu& menu) {
  Menu out;
  for (const auto& [path, kind] : menu) out.emplace_back(std::string(path), static_cast<int>(kind));
  return out;
}

const Menu kOperations = {
    {"オブジェクト操作/オブジェクト生成", 0}, {"オブジェクト操作/オブジェクト移動", 1},
    {"オブジェクト操作/オブジェクト回転", 17}, {"オブジェクト操作/オブジェクト削除", 2},
    {"オブジェクト操作/オブジェクト反転", 16}, {"オブジェクト操作/ステート変更", 9},
    {"オブジェクト操作/レイヤー変更", 15},     {"アイテム操作/アイテム取得", 3},
    {"アイテム操作/アイテム合成", 4},          {"アイテム操作/アイテム削除", 5},
};
// This block is kept apart because it is all that separates the two menus: the start menu is 10 +
// 9 = 19 entries without it, the object menu 10 + 6 + 9 = 25 with it, between the same two blocks.
const Menu kBranchesAndEnds = {
    {"条件分岐/アイテム", 19}, {"条件分岐/オブジェクト", 20},     {"条件分岐/ステート", 21},
    {"条件分岐/プレイヤー", 22}, {"ゲーム終了/ゲームクリア", 6}, {"ゲーム終了/ゲームオーバー", 7},
};
const Menu kTail = {
    {"イベント遅延", 8},        {"音再生", 10},        {"フェード/フェードイン", 11},
    {"フェード/フェードアウト", 12}, {"主人公/非表示", 13}, {"主人公/表示", 14},
    {"主人公/ステート変更", 23}, {"ステージ変更", 18},  {"画面固定", 24},
};

Menu Concat(std::initializer_list<Menu> parts) {
  Menu out;
  for (const Menu& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(EventMenus, StartMenuInOrder) {
  const Menu start = AsPairs(StartEventMenuDictionary());
  EXPECT_EQ(start.size(), 19u);
  EXPECT_EQ(start, Concat({kOperations, kTail}));
  // The rule is checked apart from the expected lists, so adding a branch or a game-ending kind (6
  // or 7) to both the menu and kTail would still fail here.
  for (const auto& [path, kind] : start) {
    EXPECT_FALSE(IsBranchKind(static_cast<E>(kind))) << path;
    EXPECT_NE(kind, 6) << path;
    EXPECT_NE(kind, 7) << path;
  }
}

TEST(EventMenus, ObjectMenuInOrderWithEveryKindOnce) {
  const Menu menu = AsPairs(EventMenuDictionary());
  EXPECT_EQ(menu.size(), 25u);
  EXPECT_EQ(menu, Concat({kOperations, kBranchesAndEnds, kTail}));
  // 25 entries with 25 distinct kinds, the lowest 0 and the highest 24, can only be each kind from
  // 0 to 24 once. MAX, which is 25, is thereby shown to be absent.
  std::set<int> kinds;
  for (const auto& entry : menu) kinds.insert(entry.second);
  EXPECT_EQ(kinds.size(), 25u);
  EXPECT_EQ(*kinds.begin(), 0);
  EXPECT_EQ(*kinds.rbegin(), 24);
}

}  // namespace
}  // namespace TrovikEditor
