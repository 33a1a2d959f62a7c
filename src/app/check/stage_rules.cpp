/*
 * Checks one indexed stage against what the game does with its data and appends an error or a
 * warning for each problem. CheckStageRules builds a short-lived Rules object, whose Run goes from
 * the record as a whole to the protagonist, items, objects, lists with their steps, and last the
 * loops between lists. The index supplies names, paths and search results, the reach result says
 * what play can ever get to, and the context supplies the file, languages, scene node names and
 * record store. Step checks slot counts before the rules of each kind, because those rules read
 * slots by fixed position.
 */
#include "app/check/stage_rules.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "app/check/log_capture.h"
#include "engine/ease.h"
#include "shell/localize_target.h"
#include "stage/level_data_json.h"
#include "stage/level_loader.h"
#include "stage/trovik_event.h"

namespace trovik::check {

namespace {

using TrovikEditor::EventResourceContainer;
using TrovikEditor::TrovikEvent;
using TrovikEditor::TrovikEventTrigger;

// The longest run of steps the runner performs before its guard empties the queue.
constexpr size_t kStepGuard = 101;
// Valid numbers run from 0 to 35; Step warns about 36 and above as well as about negatives.
constexpr int kEaseNumbers = 36;
// Compared as whole strings, so a real text that merely contains "us" or "ko" is not taken for a
// placeholder.
const char* const kPlaceholders[] = {"jp", "us", "zh-cn", "zh-tw", "ko"};

// Slots a kind needs: how many entries each list must hold for the step to do anything.
struct Needs {
  // Zero means the kind asks nothing of that list. These are minimums, so extra entries raise no
  // finding.
  size_t strings = 0, ints = 0, floats = 0, vectors = 0, sprites = 0, clips = 0;
};

// The counts also protect the code further on: once a step meets them, Step and its helpers index
// the lists without another size test. A state branch asks for 4 ints because Branch reads n[3];
// with a smaller count here, a short step would be read past its end.
Needs NeedsOf(TrovikEvent kind) {
  switch (kind) {
    case TrovikEvent::オブジェクト生成:
    case TrovikEvent::オブジェクト削除:
    case TrovikEvent::オブジェクト反転:
    case TrovikEvent::アイテム取得:
    case TrovikEvent::アイテム削除:
    case TrovikEvent::ステージ変更: return {.strings = 1};
    case TrovikEvent::アイテム合成: return {.strings = 2};
    case TrovikEvent::オブジェクト移動: return {.strings = 1, .ints = 1, .floats = 1, .vectors = 1};
    case TrovikEvent::ステート変更:
    case TrovikEvent::レイヤ変更: return {.strings = 1, .ints = 1};
    case TrovikEvent::オブジェクト回転: return {.strings = 1, .floats = 2};
    case TrovikEvent::ゲームクリア:
    case TrovikEvent::ゲームオーバー: return {.sprites = 1};
    case TrovikEvent::イベント遅延:
    case TrovikEvent::フェードイン:
    case TrovikEvent::フェードアウト: return {.floats = 1};
    case TrovikEvent::音再生: return {.clips = 1};
    case TrovikEvent::アイテム分岐:
    case TrovikEvent::オブジェクト分岐: return {.strings = 2, .ints = 3};
    case TrovikEvent::ステート分岐: return {.strings = 2, .ints = 4};
    case TrovikEvent::プレイヤー分岐: return {.strings = 1, .ints = 4};
    case TrovikEvent::主人公ステート変更: return {.ints = 1};
    default: return {};
  }
}

// Kinds whose string slot 0 names stage objects. Step uses this to decide when to run
// ObjectTarget, and UsedByStep to collect the names steps refer to, so a new object kind must be
// added here to get both.
bool IsObjectKind(TrovikEvent kind) {
  switch (kind) {
    case TrovikEvent::オブジェクト生成:
    case TrovikEvent::オブジェクト移動:
    case TrovikEvent::オブジェクト削除:
    case TrovikEvent::ステート変更:
    case TrovikEvent::レイヤ変更:
    case TrovikEvent::オブジェクト反転:
    case TrovikEvent::オブジェクト回転: return true;
    default: return false;
  }
}

std::string KindText(TrovikEvent kind) {
  return fmt::format("{} ({})", TrovikEditor::TrovikEventName(kind), static_cast<int>(kind));
}

// Holds references to everything it is given, so it must not outlive the arguments of its
// constructor. One instance serves one stage, since the collected names in usedNames_ belong to
// that stage's lists.
class Rules {
 public:
  Rules(const StageIndex& index, const StageReach& reach, const RuleContext& context, std::vector<Finding>& findings)
      : index_(index), reach_(reach), context_(context), findings_(findings), level_(index.level) {}

  // The call order is also the order of the findings, as each check appends to the same vector.
  // The checks do not feed each other results, apart from usedNames_, which is filled on first
  // use.
  void Run() {
    Record();
    Texts("_hintTexts", level_._hintTexts, "hint");
    Texts("_answerTexts", level_._answerTexts, "answer");
    Protagonist();
    Items();
    for (size_t o = 0; o < index_.objects.size(); ++o) Object(static_cast<int>(o));
    for (size_t l = 0; l < index_.lists.size(); ++l) List(static_cast<int>(l));
    BranchLoops();
  }

 private:
  void Error(const std::string& path, std::string message) {
    findings_.push_back({Severity::Error, context_.file, path, std::move(message)});
  }
  void Warning(const std::string& path, std::string message) {
    findings_.push_back({Severity::Warning, context_.file, path, std::move(message)});
  }
  // No bounds check is made: the start list has a negative object number, so callers must test for
  // that before they come here.
  const ObjectEntry& Obj(int o) const { return index_.objects[static_cast<size_t>(o)]; }

  // --- the record as a whole

  void Record() {
    if (level_._stageNumber < 1) Warning("_stageNumber", fmt::format("{} is shown as the stage number; the first stage is 1", level_._stageNumber));
    const auto& c = level_._stageColor;
    for (float channel : {c.r, c.g, c.b, c.a})
      if (channel < 0 || channel > 1) {
        Warning("_stageColor", "colour channels lie in 0..1");
        // One warning covers the colour, however many channels are out of range.
        break;
      }
    if (c.a == 0) Warning("_stageColor", "the stage tint is fully transparent: the background, the protagonist and every pictured object are invisible");
  }

  // The language number is the index into the texts. With three texts, language 3 is missing
  // because the last entry is 2, and the finding then names the whole array, as there is no entry
  // to point at.
  void Texts(const char* key, const std::vector<std::string>& texts, const char* what) {
    for (int language : context_.languages) {
      const auto code = TrovikEditor::LocalizeTargetCode(static_cast<TrovikEditor::LocalizeTarget>(language));
      const std::string path = fmt::format("{}[{}]", key, language);
      if (static_cast<size_t>(language) >= texts.size()) {
        Error(key, fmt::format("no {} text for language {} (entry {}); the game has a language resource for it", what,
                               code, language));
        // Without an entry there is no text to test for being empty or a placeholder.
        continue;
      }
      const std::string& text = texts[static_cast<size_t>(language)];
      if (text.empty())
        Warning(path, fmt::format("the {} text for {} is empty", what, code));
      else if (std::find(std::begin(kPlaceholders), std::end(kPlaceholders), text) != std::end(kPlaceholders))
        Warning(path, fmt::format("the {} text for {} is still the placeholder \"{}\"", what, code, text));
    }
  }

  // States without a trigger picture are passed over, as no drop is meant to choose them. For the
  // others the picture must belong to an item, and an earlier state with the same picture hides
  // the later one.
  void Protagonist() {
    const auto& states = level_._playerData._playerStateData;
    for (size_t p = 0; p < states.size(); ++p) {
      const auto& trigger = states[p]._triggerSprite;
      if (!trigger) continue;
      const std::string path = fmt::format("_playerData._playerStateData[{}]._triggerSprite", p);
      if (!IsItemPicture(trigger))
        Error(path, fmt::format("\"{}\" is no item's picture, so no drop on the protagonist enters state {}",
                                trigger->path, p));
      // Looks only at earlier states, so the finding lands on the one that loses. If states 1, 2
      // and 4 share a picture, state 2 gets one warning and state 4 gets two.
      for (size_t q = 0; q < p; ++q)
        if (states[q]._triggerSprite == trigger)
          Warning(path, fmt::format("state {} has the same trigger picture and is always chosen first", q));
    }
  }

  // An empty handle could match an item without a picture, so both callers rule out empty handles
  // first.
  bool IsItemPicture(const trovik::SpriteHandle& picture) const {
    for (const auto& item : level_._stageItems)
      if (item._sprite == picture) return true;
    return false;
  }

  void Items() {
    const auto& items = level_._stageItems;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string path = StageIndex::ItemPath(i);
      const auto& item = items[i];
      if (!item._sprite) Warning(path + "._sprite", "the item has no picture: its icon is blank and no drop list can ask for it");
      // Each pair is reported once, on the later item, because a search by name stops at the
      // earlier one. A third item of the same name gets two warnings, one for each item before it.
      for (size_t j = 0; j < i; ++j) {
        if (items[j]._name == item._name)
          Warning(path + "._name", fmt::format("\"{}\" is also the name of item {}, which every step finds first; this item can only be given by a combine result of another name, never by name", item._name, j));
        // The test for a picture comes first, so two items that both lack one are not reported as
        // sharing it.
        if (item._sprite && items[j]._sprite == item._sprite)
          Warning(path + "._sprite", fmt::format("item {} has the same picture: drops cannot tell the two apart", j));
      }
      if (item._name.find('/') != std::string::npos)
        Warning(path + "._name", "the name holds \"/\": the node lookup of branch steps reads it as a path, so no branch can test this item");
      if (!index_.ObjectsNamed(item._name).empty() || context_.sceneNodeNames.count(item._name))
        Warning(path + "._name", fmt::format("a stage object or a node of the Game scene is also named \"{}\": a branch testing the name may see that node instead", item._name));
      // An item that is never given gets only this warning; whether it is used matters only once
      // it can be held.
      if (!reach_.given[i])
        Warning(path, fmt::format("item \"{}\" is never given: no get or combine step in a list that can run gives it", item._name));
      else if (!reach_.used[i])
        Warning(path, fmt::format("item \"{}\" is given but never used: no drop list, protagonist state, combine or branch needs it", item._name));
    }
  }

  // --- objects

  void Object(int o) {
    // Combines the object's own data with the reach result. Problems in the data are reported for
    // each state, while "never entered" and "never shown" come from reach_, which overestimates
    // what play can do, so such a warning holds for every course of play.
    const ObjectEntry& e = Obj(o);
    const auto& d = *e.data;
    const auto& states = d._stageObjectEventResource;
    // Decided once for the whole object from its first state's picture, and used below for the
    // size, the mask and the pictures of every state.
    const bool pictured = static_cast<bool>(d.FirstStateSprite());
    if (d._name.find('/') != std::string::npos)
      Warning(e.path + "._name", "the name holds \"/\": the node lookup of branch steps reads it as a path, so no branch can test this object");
    if (!pictured && (d._scale.x == 0 || d._scale.y == 0))
      Warning(e.path + "._scale", "the object has no picture and no size: it is an empty tap area no finger can reach");
    if (d._isMask && !pictured)
      Warning(e.path + "._isMask", "a mask without a picture hides every child");
    for (size_t s = 0; s < states.size(); ++s) {
      const auto& state = states[s];
      const std::string spath = fmt::format("{}._stageObjectEventResource[{}]", e.path, s);
      // Built without a picture, the object keeps a fully transparent tint.
      if (!pictured)
        for (size_t k = 0; k < state._sprites.size(); ++k)
          if (state._sprites[k])
            Error(fmt::format("{}._sprites[{}]", spath, k),
                  "the object is built without a picture (state 0's first picture is empty), so its tint stays fully transparent and this picture never shows");
      // State 0 is left out because no step has to enter it for the object to be in it. For later
      // states the error is raised only if the state can be reached; otherwise the warning below
      // that it is never entered is enough.
      if (s > 0 && state._sprites.empty() && reach_.states[static_cast<size_t>(o)].count(static_cast<int>(s)))
        Error(spath + "._sprites", fmt::format("state {} has no picture entry: entering it writes \"{} は{}のステートを持っていません\" and the object then ignores taps, drops and screen moves", s, d._name, s));
      if (state._sprites.size() > 2)
        Warning(spath + "._sprites", "only states with exactly two pictures alternate; the others stay on picture 0");
      if (state._sprites.size() == 2 && state.animationTime < 0)
        Warning(spath + ".animationTime", "a negative time flips the pictures every frame");
      // The order of the tests matters: exactly two entries must exist before [0] and [1] are
      // read, and both must hold a picture before their sizes are compared.
      if (state._sprites.size() == 2 && state._sprites[0] && state._sprites[1] &&
          (state._sprites[0]->width != state._sprites[1]->width || state._sprites[0]->height != state._sprites[1]->height))
        Warning(spath + "._sprites",
                fmt::format("the two alternating pictures differ in size ({} x {} and {} x {}): the object's box, and so "
                            "where a tap reaches it, changes with every swap, and a state change keeps the bottom edge "
                            "of whichever picture is up, so where the object then stands depends on the moment",
                            state._sprites[0]->width, state._sprites[0]->height, state._sprites[1]->width,
                            state._sprites[1]->height));
      if (!state._tapEventResources.empty() || !state._displayMoveEventResources.empty() || !state._dragEventResources.empty())
        Warning(spath, "_tapEventResources, _displayMoveEventResources and _dragEventResources are not consulted during play; lists belong in _eventResources");
      if (s > 0 && !reach_.states[static_cast<size_t>(o)].count(static_cast<int>(s)))
        Warning(spath, fmt::format("state {} of {} is never entered: no state-change step in a list that can run sets it", s, index_.ObjectLabel(o)));
    }
    // Object never shown.
    if (!reach_.visible[static_cast<size_t>(o)]) {
      if (!reach_.shown[static_cast<size_t>(o)])
        Warning(e.path, fmt::format("{} is never shown: it is hidden at the start (_isSpawn false) and no spawn step in a list that can run shows it", index_.ObjectLabel(o)));
      else if (HasLists(d))
        Warning(e.path, fmt::format("{} is never seen: its parent {} is never shown", index_.ObjectLabel(o), index_.ObjectLabel(e.parent)));
    }
    // A name some step uses that the search never reaches here.
    if (UsedByStep(d._name)) {
      const auto found = index_.FindObjects(d._name);
      if (std::find(found.begin(), found.end(), o) == found.end())
        Warning(e.path + "._name", fmt::format("steps naming \"{}\" never reach this object: the object search stops at {} first", d._name, Obj(found.front()).path));
    }
  }

  // Counts a list even when it holds no steps.
  static bool HasLists(const TrovikEditor::StageObjectData& d) {
    for (const auto& state : d._stageObjectEventResource)
      if (!state._eventResources.empty()) return true;
    return false;
  }

  // Fills usedNames_ on the first call by going over the steps of every list, then answers from
  // the set. Without the cache, each object would cost another pass over all steps.
  bool UsedByStep(const std::string& name) {
    if (usedNames_.empty()) {
      for (const auto& list : index_.lists)
        for (const auto& step : *list.events)
          if ((IsObjectKind(step._event) || TrovikEditor::IsBranchKind(step._event)) && !step._stringResources.empty()) {
            usedNames_.insert(step._stringResources[0]);
            // A branch names two things: the owner in slot 0 and the node it tests in slot 1. For
            // the object kinds only slot 0 is a name to look up.
            if (step._stringResources.size() > 1 && TrovikEditor::IsBranchKind(step._event)) usedNames_.insert(step._stringResources[1]);
          }
      usedNames_.insert("");  // keeps the set non-empty once filled
    }
    // The set holds an empty string as its filled mark, so without the first test an unnamed
    // object would count as used by a step.
    return !name.empty() && usedNames_.count(name);
  }

  // --- lists and steps

  void List(int l) {
    // Checks the list as a whole, then each step. Reasons for never running and trigger pictures
    // concern only lists that belong to an object, so the start list skips that block.
    const ListEntry& list = index_.lists[static_cast<size_t>(l)];
    const auto& events = *list.events;
    if (list.object >= 0) {
      // An empty list that never runs loses nothing, so it is not reported.
      if (!reach_.runnable[static_cast<size_t>(l)] && !events.empty())
        Warning(list.path, fmt::format("this list never runs: {}", reach_.neverRunReason[static_cast<size_t>(l)]));
      if (list.data->_trigger == TrovikEventTrigger::ドラッグ) {
        const auto& trigger = list.data->_triggerSprite;
        if (!trigger)
          Error(list.path + "._triggerSprite", "a drop list without a trigger picture is started by no item that has a picture");
        else if (!IsItemPicture(trigger))
          Error(list.path + "._triggerSprite", fmt::format("\"{}\" is no item's picture, so no drop starts this list", trigger->path));
      }
    }
    // A list of 101 steps passes and one of 102 is reported. This counts only the list's own
    // steps, not those its branches append.
    if (events.size() > kStepGuard)
      Warning(list.path, fmt::format("{} steps: the runner stops a run after {} steps", events.size(), kStepGuard));
    for (size_t k = 0; k < events.size(); ++k) {
      Step(list, events[k], list.StepPath(k));
      // The warning is placed on the step after the change: for a change at step 2 of a longer
      // list it points at step 3. A change without a stage name is left out, because it does
      // nothing and the run goes on.
      if (events[k]._event == TrovikEvent::ステージ変更 && !events[k]._stringResources.empty() && k + 1 < events.size())
        Warning(list.StepPath(k + 1), "the steps after a stage change never run: the run ends with the scene");
    }
  }

  // Works in three stages: the slot counts for the kind, the rules for the start list, then the
  // rules of the kind itself. The first two apply to incomplete steps too; the last runs only when
  // every needed slot is there.
  void Step(const ListEntry& list, const EventResourceContainer& step, const std::string& path) {
    const TrovikEvent kind = step._event;
    if (kind == TrovikEvent::MAX) {
      Warning(path + "._event", "kind 25 (MAX) is no step kind: the step does nothing");
      return;
    }
    // Slots.
    const Needs needs = NeedsOf(kind);
    // Pairs each list of the step with its minimum and its JSON key, so that one loop can compare
    // them all and build the path of the finding.
    const struct {
      const char* key;
      size_t have, need;
    } slots[] = {{"_stringResources", step._stringResources.size(), needs.strings},
                 {"_intResources", step._intResources.size(), needs.ints},
                 {"_floatResources", step._floatResources.size(), needs.floats},
                 {"_vectorResources", step._vectorResources.size(), needs.vectors},
                 {"_spriteResources", step._spriteResources.size(), needs.sprites},
                 {"_clipResources", step._clipResources.size(), needs.clips}};
    bool complete = true;
    // Does not stop at the first shortage: an object move with no entries at all gets four errors,
    // for strings, ints, floats and vectors.
    for (const auto& slot : slots)
      if (slot.have < slot.need) {
        complete = false;
        if (kind == TrovikEvent::ゲームクリア || kind == TrovikEvent::ゲームオーバー)
          Error(path + "." + slot.key, fmt::format("a {} step without its picture list does nothing at all: no window opens and the stage never {}",
                                                   kind == TrovikEvent::ゲームクリア ? "stage-clear" : "stage-fail",
                                                   kind == TrovikEvent::ゲームクリア ? "ends cleared" : "ends failed"));
        else
          Error(path + "." + slot.key, fmt::format("{} needs {} entr{} here, the step has {}: it does nothing", KindText(kind), slot.need, slot.need == 1 ? "y" : "ies", slot.have));
      }
    // Start lists: the authoring menus offer no branch and no stage end there.
    if (list.object < 0) {
      if (TrovikEditor::IsBranchKind(kind))
        Error(path + "._event", "a branch step in the start list belongs to no object: it is not prepared at build and finds no owner of its own");
      if (kind == TrovikEvent::ゲームクリア || kind == TrovikEvent::ゲームオーバー)
        Warning(path + "._event", "the start list ends the stage before the player can act");
    }
    // Everything below reads slots by position, such as n[0] or s[1], and relies on the counts
    // just checked. A rule that uses a further slot needs a higher count in NeedsOf.
    if (!complete) return;
    const auto& s = step._stringResources;
    const auto& n = step._intResources;
    const auto& f = step._floatResources;
    // The target's name is checked here once for all object kinds, so the cases below deal only
    // with their other values.
    if (IsObjectKind(kind)) ObjectTarget(step, path);
    switch (kind) {
      case TrovikEvent::オブジェクト移動:
        if (n[0] < 0 || n[0] >= kEaseNumbers)
          Warning(path + "._intResources[0]", fmt::format("{} is no ease number (0 to {}): the default ease is used", n[0], kEaseNumbers - 1));
        if (f[0] < 0) Warning(path + "._floatResources[0]", "a negative duration");
        break;
      case TrovikEvent::オブジェクト回転:
        // A rotation takes its duration from the second float, unlike a move, which takes it from
        // the first.
        if (f[1] < 0) Warning(path + "._floatResources[1]", "a negative duration");
        break;
      case TrovikEvent::ステート変更: StateTarget(step, path); break;
      case TrovikEvent::レイヤ変更:
        if (!TrovikEditor::IsLayerNumberValue(n[0]))
          Error(path + "._intResources[0]", fmt::format("{} is not a layer number (0 to 8)", n[0]));
        break;
      case TrovikEvent::アイテム取得:
      case TrovikEvent::アイテム削除: ItemTarget(s[0], path + "._stringResources[0]", kind); break;
      case TrovikEvent::アイテム合成:
        ItemTarget(s[0], path + "._stringResources[0]", kind);
        // Slot 0 stays out of the duplicate test, since only the names from slot 1 on count as
        // held icons. For C, A, B, A the last entry (k = 3) matches j = 1, and the error is put on
        // slot 3.
        for (size_t k = 1; k < s.size(); ++k) {
          ItemTarget(s[k], fmt::format("{}._stringResources[{}]", path, k), kind);
          for (size_t j = 1; j < k; ++j)
            if (s[j] == s[k])
              Error(fmt::format("{}._stringResources[{}]", path, k), fmt::format("\"{}\" is listed twice: each held icon counts once, so the combine never happens", s[k]));
        }
        break;
      case TrovikEvent::ゲームクリア:
      case TrovikEvent::ゲームオーバー:
        // Reading entry 0 is valid because the slot count asked for one; the entry itself may
        // still be empty, which is what this tests.
        if (!step._spriteResources[0]) Warning(path + "._spriteResources[0]", "the window opens without a picture");
        break;
      case TrovikEvent::イベント遅延:
      case TrovikEvent::フェードイン:
      case TrovikEvent::フェードアウト:
        if (f[0] < 0) Warning(path + "._floatResources[0]", "a negative time");
        break;
      case TrovikEvent::音再生:
        if (!step._clipResources[0]) Warning(path + "._clipResources[0]", "the step names no sound: it plays nothing");
        break;
      case TrovikEvent::ステージ変更: ConnectedStage(s[0], path + "._stringResources[0]"); break;
      case TrovikEvent::主人公ステート変更:
        // With 3 states the numbers 0 to 2 pass. The negative test must come first, as the cast
        // would turn the number into a large unsigned one.
        if (n[0] < 0 || static_cast<size_t>(n[0]) >= level_._playerData._playerStateData.size())
          Error(path + "._intResources[0]", fmt::format("the protagonist has no state {} ({} states): the picture does not change", n[0], level_._playerData._playerStateData.size()));
        break;
      case TrovikEvent::アイテム分岐:
      case TrovikEvent::オブジェクト分岐:
      case TrovikEvent::ステート分岐:
      case TrovikEvent::プレイヤー分岐: Branch(list, step, path); break;
      default: break;
    }
  }

  // Finding nothing is an error, since the step has no effect; finding several is a warning that
  // lists their paths, since the step acts on each and that may be wanted.
  void ObjectTarget(const EventResourceContainer& step, const std::string& path) {
    const std::string& name = step._stringResources[0];
    const auto found = index_.FindObjects(name);
    const std::string at = path + "._stringResources[0]";
    if (found.empty()) {
      const bool isItem = index_.FindItem(name).has_value();
      Error(at, fmt::format("no stage object is named \"{}\"{}: the step does nothing", name, isItem ? " (an item is; object steps do not act on items)" : ""));
      return;
    }
    if (found.size() > 1) {
      std::string where;
      for (int o : found) where += (where.empty() ? "" : ", ") + Obj(o).path;
      Warning(at, fmt::format("\"{}\" names {} objects in different subtrees and the step acts on each: {}", name, found.size(), where));
    }
  }

  // Tests the state number against every object the name finds, as each may have a different
  // number of states. A name that finds nothing makes the loop empty and has already been reported
  // by ObjectTarget.
  void StateTarget(const EventResourceContainer& step, const std::string& path) {
    const int state = step._intResources[0];
    for (int o : index_.FindObjects(step._stringResources[0])) {
      const auto& states = Obj(o).data->_stageObjectEventResource;
      if (state < 0 || static_cast<size_t>(state) >= states.size())
        Error(path + "._intResources[0]", fmt::format("{} has no state {} ({} states): the game writes \"{} は{}のステートを持っていません\" and the object then ignores taps, drops and screen moves", index_.ObjectLabel(o), state, states.size(), Obj(o).data->_name, state));
    }
  }

  void ItemTarget(const std::string& name, const std::string& path, TrovikEvent kind) {
    if (index_.FindItem(name)) return;
    const bool isObject = !index_.ObjectsNamed(name).empty();
    // Only the get step adds the text the game writes; for the other item steps the message just
    // says that the name is unknown.
    const char* effect = kind == TrovikEvent::アイテム取得 ? "the game writes \"アイテム " : nullptr;
    std::string what = fmt::format("no item is named \"{}\"{}", name, isObject ? " (a stage object is; item steps find only items)" : "");
    if (effect) what += fmt::format(": {}{} は存在しません\"", effect, name);
    Error(path, what);
  }

  // Goes from the name to the path, the record's existence and its contents, and stops at the
  // first failure, so one bad step gives one finding. context_.store must be set for any stage
  // that has a stage-change step.
  void ConnectedStage(const std::string& name, const std::string& path) {
    const std::string contentPath = TrovikEditor::LevelLoader::ContentPathOf(name);
    if (contentPath.empty()) {
      Error(path, fmt::format("\"{}\" does not name a record under {}", name, TrovikEditor::LevelLoader::FolderPath));
      return;
    }
    if (!context_.store->Exists(contentPath)) {
      Error(path, fmt::format("no connected stage record {}: the game writes \"指定したステージが存在しません\"", contentPath));
      return;
    }
    // The capture has to exist before the load, so that the loader's messages are there to be
    // quoted. Only the first is used, and the loaded record is dropped, as all that counts here is
    // whether it was accepted.
    LogCapture capture;
    if (!TrovikEditor::LoadLevelDataRecord(*context_.store, contentPath)) {
      const auto errors = capture.Errors();
      Error(path, fmt::format("the connected stage record {} is refused: {}", contentPath, errors.empty() ? "it cannot be read" : errors.front()));
    }
  }

  // Checks a branch in two halves: first the lists it can append, which belong to the owner, then
  // the condition, which depends on the kind. A branch in the start list has no owning object, so
  // the first half is skipped for it.
  void Branch(const ListEntry& list, const EventResourceContainer& step, const std::string& path) {
    const TrovikEvent kind = step._event;
    const auto& s = step._stringResources;
    const auto& n = step._intResources;
    // Owner and owner state are the holding object's, written at build.
    const int ownerState = list.object < 0 ? n[0] : list.state;
    const auto* ownerStates = list.object < 0 ? nullptr : &Obj(list.object).data->_stageObjectEventResource;
    if (ownerStates) {
      // Ints 1 and 2 are list numbers within the owner's state, for the condition holding and not
      // holding. If that state has 2 lists, 0 and 1 are valid and 2 is reported.
      const size_t count = (*ownerStates)[static_cast<size_t>(ownerState)]._eventResources.size();
      for (int k : {1, 2})
        if (n[static_cast<size_t>(k)] < 0 || static_cast<size_t>(n[static_cast<size_t>(k)]) >= count)
          Error(fmt::format("{}._intResources[{}]", path, k), fmt::format("list {} is not in state {} of {} ({} lists): {} nothing is appended", n[static_cast<size_t>(k)], ownerState, index_.ObjectLabel(list.object), count, k == 1 ? "when the condition holds," : "when it does not,"));
      // Other objects of the owner's name have their lists appended too.
      const auto owners = index_.FindObjects(Obj(list.object).data->_name);
      if (owners.size() > 1)
        Warning(path, fmt::format("the owner's name \"{}\" finds {} objects: the branch appends a list of each", Obj(list.object).data->_name, owners.size()));
    }
    // This kind compares a state number and looks up no node. It must return before s[1] is read,
    // because NeedsOf asks it for only one string.
    if (kind == TrovikEvent::プレイヤー分岐) {
      if (n[3] < 0 || static_cast<size_t>(n[3]) >= level_._playerData._playerStateData.size())
        Warning(path + "._intResources[3]", fmt::format("the protagonist has no state {}: the condition holds only after a protagonist-state step sets that number", n[3]));
      return;
    }
    const std::string& tested = s[1];
    const std::string at = path + "._stringResources[1]";
    if (tested.find('/') != std::string::npos) {
      Error(at, fmt::format("\"{}\" holds \"/\": the node lookup reads it as the path {} > {}, not as one name", tested, tested.substr(0, tested.find('/')), tested.substr(tested.find('/') + 1)));
      // Read as a path, the name is no longer one node name, so the searches below would say
      // nothing useful about it.
      return;
    }
    const auto objects = index_.ObjectsNamed(tested);
    const bool isItem = index_.FindItem(tested).has_value();
    const bool isScene = context_.sceneNodeNames.count(tested) > 0;
    if (objects.empty() && !isItem && !isScene) {
      Error(at, fmt::format("no item, stage object or scene node is named \"{}\": the condition never holds", tested));
      return;
    }
    // Counts every node that bears the name, with an item and a scene node adding one each. Two
    // objects and an item give 3, and the result then depends on which of them is shown.
    if (objects.size() + (isItem ? 1 : 0) + (isScene ? 1 : 0) > 1)
      Warning(at, fmt::format("several nodes are named \"{}\" ({}{}{}): the scene-wide lookup takes the front-most shown one", tested,
                              objects.empty() ? "" : fmt::format("{} object(s)", objects.size()), isItem ? (objects.empty() ? "an item" : ", an item") : "",
                              isScene ? ", a node of the Game scene" : ""));
    if (kind == TrovikEvent::アイテム分岐 && !isItem)
      Warning(at, fmt::format("\"{}\" is no item: an item branch tests whether that node is shown", tested));
    // Only stage objects have states to compare, so an item or scene node of that name, which was
    // enough to get past the earlier test, is not enough here.
    if (kind == TrovikEvent::ステート分岐) {
      if (objects.empty()) {
        Error(at, fmt::format("no stage object is named \"{}\": a state branch's condition never holds", tested));
        return;
      }
      // One object with the state is enough to stay quiet, since the condition can then hold for
      // that one.
      const bool anyHas = std::any_of(objects.begin(), objects.end(), [&](int o) {
        return n[3] >= 0 && static_cast<size_t>(n[3]) < Obj(o).data->_stageObjectEventResource.size();
      });
      if (!anyHas) Warning(path + "._intResources[3]", fmt::format("no object named \"{}\" has state {}", tested, n[3]));
    }
  }

  // A list whose branches can lead back to itself runs until a condition
  // changes, or until the runner's guard cuts the run.
  void BranchLoops() {
    // Builds a graph whose edges go from a list to those its branch steps can append, then
    // searches it once from each list that can run. Lists are treated as nodes whatever their
    // conditions, so a reported loop is possible rather than certain.
    const size_t count = index_.lists.size();
    std::vector<std::vector<int>> next(count);
    for (size_t l = 0; l < count; ++l)
      for (const auto& step : *index_.lists[l].events)
        for (int t : BranchTargets(index_, static_cast<int>(l), step)) next[l].push_back(t);
    for (size_t l = 0; l < count; ++l) {
      if (!reach_.runnable[l] || next[l].empty()) continue;
      // Is l reachable from its own targets?
      std::vector<bool> seen(count, false);
      // The search starts from the targets and not from l itself, so meeting l means that a branch
      // led back. For 4 to 7 to 4, it starts with 7, adds 4, and stops there.
      std::vector<int> todo(next[l].begin(), next[l].end());
      bool loops = false;
      while (!todo.empty() && !loops) {
        const int t = todo.back();
        todo.pop_back();
        // Compares with l, not with any list already seen. A list that merely leads into a loop of
        // others is not reported; each runnable list on the loop gets its own warning.
        if (static_cast<size_t>(t) == l) loops = true;
        if (seen[static_cast<size_t>(t)]) continue;
        // Each list is expanded only once, which ends the search even when it enters a loop that
        // does not contain l.
        seen[static_cast<size_t>(t)] = true;
        for (int u : next[static_cast<size_t>(t)]) todo.push_back(u);
      }
      if (loops)
        Warning(index_.lists[l].path, "its branches can lead back to this list: the run repeats until a condition changes, and the runner cuts it after 101 steps");
    }
  }

  const StageIndex& index_;
  const StageReach& reach_;
  const RuleContext& context_;
  std::vector<Finding>& findings_;
  const TrovikEditor::LevelData& level_;
  // Names used by object and branch steps; empty means not collected yet.
  std::set<std::string> usedNames_;
};

}  // namespace

// Appends to findings without clearing them, so the caller can gather the results of several
// checks or stages in one vector.
void CheckStageRules(const StageIndex& index, const StageReach& reach, const RuleContext& context,
                     std::vector<Finding>& findings) {
  Rules(index, reach, context, findings).Run();
}

}  // namespace trovik::check
