// Behaviour attached to a node.
//
// The engine calls Awake once when the component is attached (or its scene is
// built), OnEnable each time its node becomes shown in the hierarchy, Start once
// before its first Update, Update every frame while the node is shown and the
// component enabled, OnDisable when the node stops being shown and OnDestroy
// before it is destroyed. Pointer handlers are called for pointer input whose
// front-most hit is the node or one of its descendants without a handler of its
// own (events bubble up to the nearest node that handles them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/life.h"
#include "engine/math.h"

namespace trovik {

class Node;
class Engine;
class Routine;

enum class PointerEventKind : std::uint8_t {
  Down = 1 << 0,
  Up = 1 << 1,
  Click = 1 << 2,
  BeginDrag = 1 << 3,
  Drag = 1 << 4,
  EndDrag = 1 << 5,
};

struct PointerEvent {
  Vec2 position;       // canvas point of this event
  Vec2 pressPosition;  // canvas point of the press that began the gesture
  Vec2 delta;          // movement since the previous event of the gesture
  int button = 0;      // 0 = primary
};

using RoutineId = std::uint64_t;

class Component;

// Makes a component of type T. A type that keeps the empty Update of its base
// is marked so, and the engine leaves it out of the frame's update walk (it is
// still started): most components only answer input or events, and visiting
// each of them every frame is what a frame of a large scene costs.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  Node& node() const { return *node_; }
  Engine& engine() const;
  const Life& life() const { return life_; }
  template <class T>
  Ref<T> ref() { return Ref<T>(static_cast<T*>(this), life_); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on a node shown in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component: it never resumes after the
  // component is destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Which pointer events this component handles (a mask of PointerEventKind).
  virtual std::uint8_t pointerEvents() const { return 0; }
  bool Handles(PointerEventKind kind) const { return (pointerEvents() & static_cast<std::uint8_t>(kind)) != 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // A copy of this component's values, and their return, for a snapshot of
  // a settled scene (engine/scene_snapshot.h). A type that can be put back
  // to an earlier moment by copying its members answers both (see
  // CopyComponentValues); the default answers null, and a scene holding
  // such a component cannot be snapshotted.
  virtual std::unique_ptr<Component> CopyValues() const { return nullptr; }
  virtual void TakeValues(const Component& /*copy*/) {}
  // Writes this component's values into a copy that CopyValues of a
  // component of the same type made earlier, keeping that copy's storage (a
  // snapshot taken over an older one allocates nothing for it); false, and
  // the copy untouched, when it cannot (the default).
  virtual bool CopyValuesInto(Component& /*copy*/) const { return false; }

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

 protected:
  // A copy exists only as a snapshot's values: it belongs to no node and its
  // life is over from the start (nothing may refer to it), and assigning one
  // leaves this component's ties to its node and the engine (and its
  // lifecycle flags) as they are.
  Component(const Component&) : life_(Life::Over{}) {}
  Component& operator=(const Component&) { return *this; }

 private:
  friend class Node;
  friend class Engine;
  friend class SceneSnapshot;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);
  Node* node_ = nullptr;
  Life life_;
  bool enabled_ = true;
  bool updates_ = true;  // has an Update of its own (see MakeComponent)
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run and OnDisable not since
};

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "a component type must derive from Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  // &T::Update names Component's own member exactly when no class between
  // Component and T declares one.
  c->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
  return c;
}

// The two answers of a type whose members are its whole state and copy as
// values (no owned object shared with the original, no destructor that acts
// on the world):
//   std::unique_ptr<Component> CopyValues() const override { return CopyComponentValues(*this); }
//   void TakeValues(const Component& c) override { TakeComponentValues(*this, c); }
//   bool CopyValuesInto(Component& c) const override { return CopyComponentValuesInto(*this, c); }
template <class T>
std::unique_ptr<Component> CopyComponentValues(const T& component) {
  return std::make_unique<T>(component);
}
template <class T>
bool CopyComponentValuesInto(const T& component, Component& copy) {
  if (typeid(copy) != typeid(T)) return false;
  static_cast<T&>(copy) = component;
  return true;
}
template <class T>
void TakeComponentValues(T& component, const Component& copy) {
  component = static_cast<const T&>(copy);
}

constexpr std::uint8_t operator|(PointerEventKind a, PointerEventKind b) {
  return static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b);
}
constexpr std::uint8_t operator|(std::uint8_t a, PointerEventKind b) { return a | static_cast<std::uint8_t>(b); }

}  // namespace trovik
