/*
 * Copies the state of a scene at rest and later writes it back into the same live nodes and
 * components, without building anything anew. Taking a copy walks the tree into flat lists of
 * nodes, components and child order, and adds the ids of the scene's routines and the random
 * generator. A restore first checks that the tree and the routines still match those lists and
 * changes nothing when they do not. Children in another order and components added since are
 * accepted and put right.
 */
#include "engine/scene_snapshot.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"

namespace trovik {

namespace {

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::size_t CountNodes(const Node& n) {
  std::size_t count = 1;
  for (const auto& c : n.children()) count += CountNodes(*c);
  return count;
}

}  // namespace

// What would change under a restore, or run on after it: a scene that is
// loading, destroying or moving something is not at rest.
bool SceneSnapshot::Busy(const Engine& engine, std::string* why) {
  // The comma runs Say for its message and then returns true, so the reason is written only when
  // the caller passed a string for it.
  if (engine.pendingScene_ != -1) return Say(why, "a scene load is pending"), true;
  if (!engine.toDestroy_.empty()) return Say(why, "a node is waiting to be destroyed"), true;
  if (engine.tweens_.ActiveCount() != 0) return Say(why, "a tween is running"), true;
  return false;
}

// A spare gives its storage to the new snapshot. It is left alone when the engine is busy, but
// once moved from it is used up, even if a component then refuses to be copied.
std::optional<SceneSnapshot> SceneSnapshot::Take(const Engine& engine, std::string* why, SceneSnapshot* spare) {
  if (Busy(engine, why)) return std::nullopt;
  SceneSnapshot s;
  if (spare) s = std::move(*spare);
  s.roots_.clear();
  s.childOrder_.clear();
  for (const auto& r : engine.activeScene_.roots) s.roots_.push_back(r.get());
  s.nodes_.reserve(128);
  s.components_.reserve(64);
  s.childOrder_.reserve(128);
  // The spare's entries are written over in order; what is left of them at
  // the end is dropped.
  std::size_t nodeCount = 0, componentCount = 0;
  // The stack is filled in reverse, so nodes come off it parent first and siblings in their
  // drawing order.
  std::vector<Node*> pending(s.roots_.rbegin(), s.roots_.rend());
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    NodeCopy& c = nodeCount < s.nodes_.size() ? s.nodes_[nodeCount] : s.nodes_.emplace_back();
    ++nodeCount;
    c.node = n->ref();
    c.parent = n->parent_;
    c.nameHash = n->nameHash_;
    c.childCount = n->children_.size();
    c.firstChild = 0;
    // A single child cannot be out of order, so only longer child lists are recorded. With 5
    // entries already stored, a node with 3 children gets firstChild 5 and fills places 5 to 7.
    if (c.childCount > 1) {
      c.firstChild = s.childOrder_.size();
      for (const auto& child : n->children_) s.childOrder_.push_back(child.get());
    }
    c.active = n->active_;
    c.shown = n->shown_;
    c.hitBoundsDirty = n->hitBoundsDirty_;
    c.mayHaveAnchoredChildren = n->mayHaveAnchoredChildren_;
    c.hitBounds = n->hitBounds_;
    c.anchorMin = n->anchorMin_;
    c.anchorMax = n->anchorMax_;
    c.offsetMin = n->offsetMin_;
    c.offsetMax = n->offsetMax_;
    c.image = n->image_;
    c.localZ = n->localZ_;
    c.scale = n->scale_;
    c.rotationZ = n->rotationZ_;
    c.text = n->text_;
    c.mask = n->mask_;
    c.showMaskGraphic = n->showMaskGraphic_;
    c.acceptsPointer = n->acceptsPointer_;
    c.sortOrder = n->sortOrder_;
    c.firstComponent = componentCount;
    c.componentCount = n->components_.size();
    for (const auto& comp : n->components_) {
      ComponentCopy& cc =
          componentCount < s.components_.size() ? s.components_[componentCount] : s.components_.emplace_back();
      ++componentCount;
      // A value object left from the spare is written over when the component accepts it;
      // otherwise a fresh copy is made. Null after both means the component cannot be copied, and
      // the whole snapshot is given up.
      if (!cc.values || !comp->CopyValuesInto(*cc.values)) cc.values = comp->CopyValues();
      if (!cc.values) {
        Say(why, fmt::format("a component on {} cannot copy its values", n->Path()));
        return std::nullopt;
      }
      cc.component = comp->ref<Component>();
      cc.enabled = comp->enabled_;
      cc.awoken = comp->awoken_;
      cc.started = comp->started_;
      cc.enabledCalled = comp->enabledCalled_;
    }
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) pending.push_back(it->get());
  }
  // A spare of 10 nodes reused for a scene of 7 still holds 3 old entries here. They must go
  // before the routines are gathered, since that step goes through the whole component list.
  s.nodes_.erase(s.nodes_.begin() + static_cast<std::ptrdiff_t>(nodeCount), s.nodes_.end());
  s.components_.erase(s.components_.begin() + static_cast<std::ptrdiff_t>(componentCount), s.components_.end());
  s.routines_ = s.SceneRoutines(engine);
  if (s.random_)
    *s.random_ = engine.random_;
  else
    s.random_ = std::make_unique<Random>(engine.random_);
  return s;
}

// Routines of the scene's components only: what runs outside the scene
// (the persistent managers') is not the scene's to put back.
std::vector<RoutineId> SceneSnapshot::SceneRoutines(const Engine& engine) const {
  // Owners are matched by owner_before in both directions, which compares the shared control
  // blocks without locking and so also works for an owner that has expired. Components that no
  // longer exist are left out.
  std::vector<std::weak_ptr<void>> lives;
  lives.reserve(components_.size());
  for (const ComponentCopy& cc : components_)
    if (const Component* c = cc.component.get()) lives.push_back(c->life().Watch());
  return engine.scheduler_.RunningIds([&](const std::weak_ptr<void>& owner) {
    for (const auto& life : lives)
      if (!owner.owner_before(life) && !life.owner_before(owner)) return true;
    return false;
  });
}

bool SceneSnapshot::SameScene(const Engine& engine, std::string* why) const {
  if (Busy(engine, why)) return false;
  const auto& roots = engine.activeScene_.roots;
  if (roots.size() != roots_.size()) return Say(why, "the scene's roots are not the same"), false;
  std::size_t count = 0;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i].get() != roots_[i]) return Say(why, "the scene's roots are not the same"), false;
    count += CountNodes(*roots[i]);
  }
  // The count catches added nodes, which the loop below cannot see because it visits only the
  // copied ones.
  if (count != nodes_.size()) return Say(why, "nodes were made or destroyed"), false;
  // Every copied node is still there, under the same parent, with as many
  // children and the same components first: with the same count, the same
  // tree. Components added since (a tutorial's dismissal, say) are taken
  // off again by the restore, when none of them runs a routine.
  for (const NodeCopy& c : nodes_) {
    const Node* n = c.node.get();
    if (!n || n->parent_ != c.parent || n->children_.size() != c.childCount || n->nameHash_ != c.nameHash ||
        n->components_.size() < c.componentCount)
      return Say(why, "nodes were made, destroyed, moved or renamed"), false;
    // The copied components must still be the first ones, in the same order, because the restore
    // cuts the list back to that length.
    for (std::size_t k = 0; k < c.componentCount; ++k)
      if (n->components_[k].get() != components_[c.firstComponent + k].component.get())
        return Say(why, "components were destroyed"), false;
    for (std::size_t k = c.componentCount; k < n->components_.size(); ++k)
      if (engine.scheduler_.RunningCount(n->components_[k]->life()) != 0)
        return Say(why, "a component added since runs a routine"), false;
  }
  // The ids are compared as a list, so they must agree in number and in order.
  if (SceneRoutines(engine) != routines_) return Say(why, "routines of the scene started or ended"), false;
  return true;
}

// Every check is made before the first write, so a false result leaves the scene as it was.
bool SceneSnapshot::Restore(Engine& engine, std::string* why) const {
  if (!SameScene(engine, why)) return false;
  for (const NodeCopy& c : nodes_) {
    Node& n = *c.node.get();
    if (n.components_.size() > c.componentCount) n.components_.resize(c.componentCount);
    if (c.childCount > 1) {
      const Node* const* order = &childOrder_[c.firstChild];
      bool same = true;
      for (std::size_t i = 0; i < c.childCount && same; ++i) same = n.children_[i].get() == order[i];
      if (!same) {
        // The children are moved out into a map and put back in recorded order, say from C, A, B
        // to A, B, C. The check above has shown the same children are present, so each lookup
        // finds its node; a missing one would leave a null child.
        std::unordered_map<Node*, std::unique_ptr<Node>> byNode;
        for (auto& child : n.children_) {
          Node* key = child.get();
          byNode.emplace(key, std::move(child));
        }
        for (std::size_t i = 0; i < c.childCount; ++i) n.children_[i] = std::move(byNode[childOrder_[c.firstChild + i]]);
      }
    }
    // The members are written directly, not through setters, so the cached hit bounds and their
    // dirty flag come back as the pair that was copied.
    n.active_ = c.active;
    n.shown_ = c.shown;
    n.hitBoundsDirty_ = c.hitBoundsDirty;
    n.mayHaveAnchoredChildren_ = c.mayHaveAnchoredChildren;
    n.hitBounds_ = c.hitBounds;
    n.anchorMin_ = c.anchorMin;
    n.anchorMax_ = c.anchorMax;
    n.offsetMin_ = c.offsetMin;
    n.offsetMax_ = c.offsetMax;
    n.image_ = c.image;
    n.localZ_ = c.localZ;
    n.scale_ = c.scale;
    n.rotationZ_ = c.rotationZ;
    n.text_ = c.text;
    n.mask_ = c.mask;
    n.showMaskGraphic_ = c.showMaskGraphic;
    n.acceptsPointer_ = c.acceptsPointer;
    n.sortOrder_ = c.sortOrder;
  }
  // The lifecycle flags return together with the values, so a component that had not started at
  // the copy counts as not started again.
  for (const ComponentCopy& cc : components_) {
    Component& comp = *cc.component.get();
    comp.TakeValues(*cc.values);
    comp.enabled_ = cc.enabled;
    comp.awoken_ = cc.awoken;
    comp.started_ = cc.started;
    comp.enabledCalled_ = cc.enabledCalled;
  }
  // Random draws after the restore repeat those that followed the copy.
  engine.random_ = *random_;
  // What the engine keeps of the tree (the frame's update and start lists,
  // who is shown) is read again.
  engine.TreeChanged();
  // The active flags were written straight into the nodes, so this counter is advanced by hand.
  ++engine.activityChanges_;
  return true;
}

}  // namespace trovik
