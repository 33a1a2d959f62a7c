// Field values decoded once for a scene's build plan (scene_plan.h) and set on
// the components of every later build of the same record.
//
// FieldPlan<T>::Prepare reads a field's authored JSON after a build that
// wrote no error line, while that build's nodes still exist, into a value
// that names nodes and components by their position in the plan instead of
// a pointer into that build. Apply sets that value on a component of a later
// build, with the same result the field's codec would give reading the JSON:
//   plain values (bool, numbers, strings, vectors, colours, enums)
//                     the decoded value is copied
//   Ref<Node>, Ref<U> the node (and the component's place on it) by position
//   ActionList        the bindings with their handlers already resolved
//   std::vector<X>    each element by X's plan
//   anything else     the authored JSON is read again by the codec: resource
//                     handles (so the store is asked as it would be, and a
//                     file gone since is noticed) and codecs declared outside
//                     the engine
// Apply fails (false) where reading would have written an error line; the
// plan's build is then dropped and the record built the slow way, which
// writes the line.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/field_codec.h"

namespace trovik {

// A node's place in a plan: its index in the plan's pre-order list of nodes.
inline constexpr size_t kNoNode = static_cast<size_t>(-1);

// What preparing needs besides reading: the plan position of a node of the build.
class FieldPrepareContext : public FieldContext {
 public:
  virtual size_t NodeIndex(const Node& node) const = 0;
};

// What applying needs besides reading: the nodes of the build being made, by
// plan position. Error marks the apply failed instead of writing a line.
class FieldPlanContext : public FieldContext {
 public:
  virtual Node& NodeAt(size_t index) = 0;
};

// One field's prepared value with the member it goes to.
class PreparedField {
 public:
  virtual ~PreparedField() = default;
  virtual bool ApplyTo(Component& component, FieldPlanContext& context) const = 0;
};

// Anything without a plan of its own: the authored JSON read again.
template <class T>
struct FieldPlan {
  using Prepared = nlohmann::json;
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext&, const std::string&) {
    out = json;
    return true;
  }
  static bool Apply(const Prepared& json, T& out, FieldPlanContext& context) {
    return FieldCodec<T>::Read(json, out, context, std::string{});
  }
};

template <class T>
concept PlainFieldValue = std::is_enum_v<T> || std::same_as<T, bool> || std::same_as<T, int> ||
                          std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> ||
                          std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

template <class T>
  requires PlainFieldValue<T>
struct FieldPlan<T> {
  using Prepared = T;
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                      const std::string& where) {
    out = T{};
    return FieldCodec<T>::Read(json, out, context, where);
  }
  static bool Apply(const Prepared& value, T& out, FieldPlanContext&) {
    out = value;
    return true;
  }
};

template <>
struct FieldPlan<Ref<Node>> {
  using Prepared = size_t;  // kNoNode for an empty reference
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                      const std::string& where) {
    Ref<Node> node;
    if (!FieldCodec<Ref<Node>>::Read(json, node, context, where)) return false;
    out = node ? context.NodeIndex(*node) : kNoNode;
    return out != kNoNode || !node;
  }
  static bool Apply(const Prepared& index, Ref<Node>& out, FieldPlanContext& context) {
    if (index == kNoNode)
      out.reset();
    else
      out = context.NodeAt(index).ref();
    return true;
  }
};

// A component of the build by the plan position of its node and its place
// among the node's components.
struct PreparedComponent {
  size_t node = kNoNode;  // kNoNode: none
  size_t position = 0;
};

// The plan position of a component of the build being prepared.
bool PrepareComponentPosition(const Component* component, FieldPrepareContext& context, PreparedComponent& out);
// The component at a plan position of the build being made.
Component* ComponentAt(const PreparedComponent& at, FieldPlanContext& context);

template <class U>
  requires std::derived_from<U, Component>
struct FieldPlan<Ref<U>> {
  using Prepared = PreparedComponent;
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                      const std::string& where) {
    Ref<U> found;
    if (!FieldCodec<Ref<U>>::Read(json, found, context, where)) return false;
    return PrepareComponentPosition(found.get(), context, out);
  }
  static bool Apply(const Prepared& at, Ref<U>& out, FieldPlanContext& context) {
    Component* found = ComponentAt(at, context);
    out = found ? Ref<U>(dynamic_cast<U*>(found), found->life()) : Ref<U>{};
    return true;
  }
};

struct PreparedBinding {
  PreparedComponent target;
  std::string component;
  std::string handler;
  HandlerArgument argument;     // a node argument is left empty here ...
  size_t argumentNode = kNoNode;  // ... and named by plan position
  std::shared_ptr<const HandlerInfo> resolved;
};

template <>
struct FieldPlan<ActionList> {
  using Prepared = std::vector<PreparedBinding>;
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                      const std::string& where);
  static bool Apply(const Prepared& bindings, ActionList& out, FieldPlanContext& context);
};

template <class X>
struct FieldPlan<std::vector<X>> {
  using Prepared = std::vector<typename FieldPlan<X>::Prepared>;
  static bool Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                      const std::string& where) {
    if (!json.is_array()) return false;
    out.clear();
    out.reserve(json.size());
    std::string at;
    for (size_t i = 0; i < json.size(); ++i) {
      typename FieldPlan<X>::Prepared element{};
      if (!FieldPlan<X>::Prepare(json[i], element, context, ElementPath(where, i, at))) return false;
      out.push_back(std::move(element));
    }
    return true;
  }
  static bool Apply(const Prepared& elements, std::vector<X>& out, FieldPlanContext& context) {
    std::vector<X> values;
    values.reserve(elements.size());
    for (const auto& element : elements) {
      X value{};
      if (!FieldPlan<X>::Apply(element, value, context)) return false;
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  }
};

// The prepared value of a registered member M of a component type T.
template <class T, class M>
class PreparedMember final : public PreparedField {
 public:
  PreparedMember(M T::*member, typename FieldPlan<M>::Prepared value) : member_(member), value_(std::move(value)) {}
  bool ApplyTo(Component& component, FieldPlanContext& context) const override {
    T* target = dynamic_cast<T*>(&component);
    return target && FieldPlan<M>::Apply(value_, target->*member_, context);
  }

 private:
  M T::*member_;
  typename FieldPlan<M>::Prepared value_;
};

}  // namespace trovik
