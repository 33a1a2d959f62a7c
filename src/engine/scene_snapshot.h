// A copy of the values of a scene at rest, to put that same scene back to
// that moment later without building it again: a tool that plays a stage
// from many moments (the stage checker) comes back to one by a restore
// instead of a fresh build and a replay of the way there.
//
// What is copied: every node of the active scene (flags, box, anchors and
// offsets, picture, text, transform, the order of its children) and every
// component on them (by the component's own copy of its values, see
// Component::CopyValues, and its lifecycle flags), the engine's random
// numbers. Nothing is called on a restore: no OnEnable, no OnDisable; the
// values simply are what they were.
//
// A restore is exact only into the same scene, and it is refused otherwise
// (nothing is changed then): the same roots, the same nodes under the same
// parents, the same components, no node made or destroyed and no component
// destroyed since, the same routines of its components running, no tween running, no load or
// destroy pending. A component added to a node since is taken off again
// (without a call: it never was) when it runs no routine. The persistent roots, and whatever lives outside the active
// scene's nodes, are neither copied nor put back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/routine.h"

namespace trovik {

class Engine;

class SceneSnapshot {
 public:
  // None, with `why`, when the scene is busy or some component on it cannot
  // copy its values. A `spare` (an earlier snapshot no longer wanted) lends
  // the new one its storage: its vectors, texts and component copies are
  // written over instead of allocated again. It is left empty.
  static std::optional<SceneSnapshot> Take(const Engine& engine, std::string* why = nullptr,
                                           SceneSnapshot* spare = nullptr);
  // Puts the copied values back; false, with `why`, and nothing changed,
  // when the scene is no longer the one copied or is busy.
  bool Restore(Engine& engine, std::string* why = nullptr) const;

  std::size_t nodeCount() const { return nodes_.size(); }
  // The routines of the scene's components running when it was taken, in
  // increasing order: a restore wants the same ones running.
  const std::vector<RoutineId>& routines() const { return routines_; }

 private:
  struct NodeCopy {
    Ref<Node> node;
    Node* parent = nullptr;
    std::size_t nameHash = 0;
    std::size_t childCount = 0;
    std::size_t firstChild = 0;  // its children, in order, in childOrder_ (when it has more than one)
    bool active = true;
    bool shown = true;
    bool hitBoundsDirty = true;
    bool mayHaveAnchoredChildren = false;
    Node::HitBox hitBounds{};
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    std::optional<Image> image;
    float localZ = 0;
    Vec3 scale;
    float rotationZ = 0;
    std::optional<TextLabel> text;
    bool mask = false;
    bool showMaskGraphic = true;
    bool acceptsPointer = false;
    int sortOrder = 0;
    std::size_t firstComponent = 0;  // this node's components in components_
    std::size_t componentCount = 0;
  };
  struct ComponentCopy {
    Ref<Component> component;
    std::unique_ptr<Component> values;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;
  };

  static bool Busy(const Engine& engine, std::string* why);
  std::vector<RoutineId> SceneRoutines(const Engine& engine) const;
  bool SameScene(const Engine& engine, std::string* why) const;

  std::vector<Node*> roots_;
  std::vector<NodeCopy> nodes_;  // every node of the active scene, depth first
  std::vector<ComponentCopy> components_;
  std::vector<Node*> childOrder_;
  std::vector<RoutineId> routines_;
  std::unique_ptr<Random> random_;  // a few kilobytes: kept aside, so moving a snapshot is cheap
};

}  // namespace trovik
