/*
 * Works out which event lists of a stage can run at all, by growing sets of what is possible until
 * a pass adds nothing. The start list and the objects spawned at first are the seed; the steps of
 * each runnable list then show objects, add states or give items, which may let further lists
 * start. Nothing is taken back, and the order of steps and the outcome of branches are not
 * weighed, so a runnable list is a possibility and not a proof. Lists left over get a reason in
 * words.
 */
#include "app/check/stage_reach.h"

#include <algorithm>

#include <fmt/format.h>

#include "stage/trovik_event.h"

namespace trovik::check {

using TrovikEditor::EventResourceContainer;
using TrovikEditor::TrovikEvent;
using TrovikEditor::TrovikEventTrigger;

// Both picks of a branch are returned, since its condition is not evaluated. In an object's list
// the holder's own name and state are used: ints {0, 2, 3} in a state 1 list of "Door" give lists
// 2 and 3 of state 1 of the objects found as "Door". From the start list, the name is string 0 and
// the state is int 0. Equal picks give one entry.
std::vector<int> BranchTargets(const StageIndex& index, int holder, const EventResourceContainer& step) {
  std::vector<int> out;
  if (!TrovikEditor::IsBranchKind(step._event) || step._stringResources.empty() || step._intResources.size() < 3)
    return out;
  const ListEntry& h = index.lists[static_cast<size_t>(holder)];
  const bool prepared = h.object >= 0;
  const std::string& ownerName = prepared ? index.objects[static_cast<size_t>(h.object)].data->_name : step._stringResources[0];
  const int ownerState = prepared ? h.state : step._intResources[0];
  for (int owner : index.FindObjects(ownerName))
    for (int pick : {step._intResources[1], step._intResources[2]})
      if (const auto list = index.ListOf(owner, ownerState, pick))
        if (std::find(out.begin(), out.end(), *list) == out.end()) out.push_back(*list);
  return out;
}

// Tells whether input would reach this list before any other of its state. With triggers tap,
// drop, tap, the third list is not first. Drop lists compete only when they share a trigger
// picture, so two drops with different pictures can both be first.
bool IsFirstOfTrigger(const StageIndex& index, int list) {
  const ListEntry& l = index.lists[static_cast<size_t>(list)];
  if (l.object < 0) return true;
  const auto& lists = index.objects[static_cast<size_t>(l.object)]
                          .data->_stageObjectEventResource[static_cast<size_t>(l.state)]
                          ._eventResources;
  for (int k = 0; k < l.list; ++k) {
    const auto& earlier = lists[static_cast<size_t>(k)];
    if (earlier._trigger != l.data->_trigger) continue;
    if (l.data->_trigger != TrovikEventTrigger::ドラッグ || earlier._triggerSprite == l.data->_triggerSprite) return false;
  }
  return true;
}

namespace {

// Holds the growing sets for one computation. Run moves the result out at its end, so an instance
// serves a single call.
class Reacher {
 public:
  explicit Reacher(const StageIndex& index) : index_(index) {
    const auto& level = index.level;
    r_.runnable.assign(index.lists.size(), false);
    r_.neverRunReason.assign(index.lists.size(), "");
    r_.shown.assign(index.objects.size(), false);
    r_.visible.assign(index.objects.size(), false);
    // State 0 counts as entered from the outset for each object and for the player, as no step is
    // needed to reach it.
    r_.states.assign(index.objects.size(), {0});
    r_.given.assign(level._stageItems.size(), false);
    r_.used.assign(level._stageItems.size(), false);
    r_.playerStates = {0};
    for (size_t o = 0; o < index.objects.size(); ++o) r_.shown[o] = index.objects[o].data->_isSpawn;
    r_.runnable[0] = true;
  }

  StageReach Run() {
    // The loop ends because a change is reported only when a flag turns on or a new state is
    // inserted, and both come from a finite record. An object shown in one pass counts as visible
    // from the next, which that change brings about.
    for (bool changed = true; changed;) {
      changed = false;
      UpdateVisible();
      for (size_t l = 0; l < index_.lists.size(); ++l)
        if (!r_.runnable[l] && CanStart(static_cast<int>(l))) r_.runnable[l] = changed = true;
      for (size_t l = 0; l < index_.lists.size(); ++l)
        if (r_.runnable[l])
          for (const auto& step : *index_.lists[l].events) changed |= Apply(step);
      changed |= ProtagonistDrops();
    }
    UpdateVisible();
    MarkUsed();
    // Reasons are worded as "never", so they are asked for only once the sets have stopped
    // growing.
    for (size_t l = 0; l < index_.lists.size(); ++l)
      if (!r_.runnable[l]) r_.neverRunReason[l] = Reason(static_cast<int>(l));
    return std::move(r_);
  }

 private:
  const ObjectEntry& Object(int o) const { return index_.objects[static_cast<size_t>(o)]; }

  void UpdateVisible() {
    // Parents come before their children.
    for (size_t o = 0; o < index_.objects.size(); ++o) {
      const int parent = index_.objects[o].parent;
      r_.visible[o] = r_.shown[o] && (parent < 0 || r_.visible[static_cast<size_t>(parent)]);
    }
  }

  int TopLevelOf(int o) const {
    while (Object(o).parent >= 0) o = Object(o).parent;
    return o;
  }

  // The first state's sprite decides when there is one; the scale is looked at only without it.
  bool HasSize(int o) const {
    const auto& d = *Object(o).data;
    if (const auto sprite = d.FirstStateSprite()) return sprite->width > 0 && sprite->height > 0;
    return d._scale.x != 0 && d._scale.y != 0;
  }

  // Drops are matched by picture, not by name, so any given item with an equal picture will do.
  bool SomeGivenItemHasPicture(const trovik::SpriteHandle& picture) const {
    const auto& items = index_.level._stageItems;
    for (size_t i = 0; i < items.size(); ++i)
      if (r_.given[i] && items[i]._sprite == picture) return true;
    return false;
  }

  // Being chosen by a branch passes over the state, visibility and trigger tests that input must
  // meet. Only branches in lists already runnable count, so a chain of branches is followed link
  // by link as the flags turn on.
  bool ChosenByRunnableBranch(int list) const {
    for (size_t l = 0; l < index_.lists.size(); ++l) {
      if (!r_.runnable[l]) continue;
      for (const auto& step : *index_.lists[l].events) {
        const auto targets = BranchTargets(index_, static_cast<int>(l), step);
        if (std::find(targets.begin(), targets.end(), list) != targets.end()) return true;
      }
    }
    return false;
  }

  // Needs a list that belongs to an object, since the object number is used as an index; CanStart
  // answers for the start list before calling this.
  bool InputCanStart(int list) const {
    const ListEntry& l = index_.lists[static_cast<size_t>(list)];
    if (!r_.states[static_cast<size_t>(l.object)].count(l.state) || !IsFirstOfTrigger(index_, list)) return false;
    switch (l.data->_trigger) {
      case TrovikEventTrigger::なし: return false;
      case TrovikEventTrigger::タップ: return r_.visible[static_cast<size_t>(l.object)] && HasSize(l.object);
      case TrovikEventTrigger::ドラッグ:
        return r_.visible[static_cast<size_t>(l.object)] && SomeGivenItemHasPicture(l.data->_triggerSprite);
      case TrovikEventTrigger::画面遷移:
        // Offered down from every shown top-level object, to hidden children too.
        return r_.shown[static_cast<size_t>(TopLevelOf(l.object))] && Object(l.object).accumulatedX != 0;
    }
    return false;
  }

  bool CanStart(int list) const {
    if (index_.lists[static_cast<size_t>(list)].object < 0) return true;
    return InputCanStart(list) || ChosenByRunnableBranch(list);
  }

  // Returns true only the first time a flag is turned on. Reporting an already set flag as a
  // change would keep the loop in Run going forever.
  static bool Set(std::vector<bool>& v, size_t i) {
    if (v[i]) return false;
    v[i] = true;
    return true;
  }

  bool Give(std::string_view name) {
    const auto item = index_.FindItem(name);
    return item && Set(r_.given, static_cast<size_t>(*item));
  }

  // String 0 names the result and the rest name the ingredients, so the caller checks that the
  // strings are not empty. With {"Rope", "Hook", "Cord"} two given items must match; a step naming
  // only a result passes as 0 >= 0.
  bool CombineCanHappen(const EventResourceContainer& step) const {
    const auto& names = step._stringResources;
    const auto& items = index_.level._stageItems;
    size_t holdable = 0;
    for (size_t i = 0; i < items.size(); ++i)
      if (r_.given[i] && std::find(names.begin() + 1, names.end(), items[i]._name) != names.end()) ++holdable;
    return holdable >= names.size() - 1;
  }

  // Adds what a step could bring about and tells whether anything was new. Steps with too few
  // strings or ints are passed over, and kinds without a case leave the sets as they are.
  bool Apply(const EventResourceContainer& step) {
    bool changed = false;
    const auto& s = step._stringResources;
    const auto& n = step._intResources;
    switch (step._event) {
      case TrovikEvent::オブジェクト生成:
        if (!s.empty())
          for (int o : index_.FindObjects(s[0])) changed |= Set(r_.shown, static_cast<size_t>(o));
        break;
      case TrovikEvent::ステート変更:
        if (!s.empty() && !n.empty())
          for (int o : index_.FindObjects(s[0])) changed |= r_.states[static_cast<size_t>(o)].insert(n[0]).second;
        break;
      case TrovikEvent::アイテム取得:
        if (!s.empty()) changed |= Give(s[0]);
        break;
      case TrovikEvent::アイテム合成:
        if (!s.empty() && CombineCanHappen(step)) changed |= Give(s[0]);
        break;
      case TrovikEvent::主人公ステート変更:
        if (!n.empty()) changed |= r_.playerStates.insert(n[0]).second;
        break;
      default: break;
    }
    return changed;
  }

  // A given item can move the player to a state by its picture. Only the first matching state is
  // added: if states 2 and 4 share the picture, 2 is the one.
  bool ProtagonistDrops() {
    bool changed = false;
    const auto& states = index_.level._playerData._playerStateData;
    const auto& items = index_.level._stageItems;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!r_.given[i]) continue;
      // The first state whose trigger is the item's picture.
      for (size_t p = 0; p < states.size(); ++p)
        if (states[p]._triggerSprite == items[i]._sprite) {
          changed |= r_.playerStates.insert(static_cast<int>(p)).second;
          break;
        }
    }
    return changed;
  }

  // Looks at the whole record, not just the runnable lists, so an item counts as used even when
  // the list that wants it never runs.
  void MarkUsed() {
    const auto& items = index_.level._stageItems;
    auto useNamed = [&](std::string_view name) {
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i]._name == name) r_.used[i] = true;
    };
    for (size_t i = 0; i < items.size(); ++i) {
      for (size_t l = 1; l < index_.lists.size(); ++l) {
        const ListEntry& list = index_.lists[l];
        if (list.data->_trigger == TrovikEventTrigger::ドラッグ && list.data->_triggerSprite == items[i]._sprite)
          r_.used[i] = true;
      }
      for (const auto& state : index_.level._playerData._playerStateData)
        if (state._triggerSprite && state._triggerSprite == items[i]._sprite) r_.used[i] = true;
    }
    for (const auto& list : index_.lists)
      for (const auto& step : *list.events) {
        const auto& s = step._stringResources;
        // Starts at 1 because string 0 is the item being made, which is not a use of it.
        if (step._event == TrovikEvent::アイテム合成)
          for (size_t k = 1; k < s.size(); ++k) useNamed(s[k]);
        if ((step._event == TrovikEvent::アイテム分岐 || step._event == TrovikEvent::オブジェクト分岐) && s.size() > 1)
          useNamed(s[1]);
      }
  }

  // Call only for a list of an object that stayed not runnable. The tests follow those of
  // InputCanStart, so each message rests on the earlier ones having been ruled out.
  std::string Reason(int list) const {
    const ListEntry& l = index_.lists[static_cast<size_t>(list)];
    const size_t o = static_cast<size_t>(l.object);
    // Every list is searched here, not just runnable ones. A runnable holder would have made this
    // list runnable too, so whatever chooses it must itself never run, as the note says.
    bool chosen = false;
    for (size_t k = 0; k < index_.lists.size() && !chosen; ++k)
      for (const auto& step : *index_.lists[k].events) {
        const auto targets = BranchTargets(index_, static_cast<int>(k), step);
        if (std::find(targets.begin(), targets.end(), list) != targets.end()) chosen = true;
      }
    const std::string branchNote = chosen ? " (the branches that choose it stand in lists that never run)" : "";
    if (!r_.states[o].count(l.state))
      return fmt::format("its object never enters state {}{}", l.state, branchNote);
    // Lists with no trigger are answered before the first-of-trigger test, whose message about an
    // earlier list being started by input would not fit them.
    switch (l.data->_trigger) {
      case TrovikEventTrigger::なし:
        return chosen ? "only branches in lists that never run choose it"
                      : "its trigger is none, which input never starts, and no branch chooses it";
      case TrovikEventTrigger::タップ:
      case TrovikEventTrigger::ドラッグ:
      case TrovikEventTrigger::画面遷移: break;
    }
    if (!IsFirstOfTrigger(index_, list))
      return "an earlier list of the same state with the same trigger is always started instead" + branchNote;
    switch (l.data->_trigger) {
      case TrovikEventTrigger::タップ:
        if (!r_.visible[o]) return "its object is never shown" + branchNote;
        // Reached by elimination: the state is entered, the list is first and the object is
        // visible, which leaves HasSize as the test that failed.
        return "its object has no size, so no tap reaches it" + branchNote;
      case TrovikEventTrigger::ドラッグ:
        if (!r_.visible[o]) return "its object is never shown" + branchNote;
        return "no item that can be held has its trigger picture" + branchNote;
      case TrovikEventTrigger::画面遷移:
        if (!r_.shown[static_cast<size_t>(TopLevelOf(l.object))])
          return "its top-level object is never shown, so no screen move is offered to it" + branchNote;
        return "its object is at x = 0, where a screen move never starts a list" + branchNote;
      case TrovikEventTrigger::なし: break;
    }
    return "it is never started";
  }

  const StageIndex& index_;
  StageReach r_;
};

}  // namespace

StageReach ComputeReach(const StageIndex& index) { return Reacher(index).Run(); }

}  // namespace trovik::check
