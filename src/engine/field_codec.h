// How authored field values are read from scene JSON into component members.
//
// One FieldCodec<T> per supported member type:
//   bool, int, float, double, std::string   JSON boolean / integer / number / string
//   Vec2, Vec3                               [x, y] / [x, y] or [x, y, z]
//   Color                                    [r, g, b] or [r, g, b, a] (0..1), or "#rrggbb" / "#rrggbbaa"
//   SpriteHandle, AudioClipHandle,           a content path; null or "" = none
//   FontHandle, RecordHandle
//   Ref<Node>                                a node path from a root of the scene; null or "" = none
//   Ref<U> (U a component type)              the path of the node carrying it (the first
//                                            component on that node that is a U), or
//                                            {"node": path, "component": "Type"}; null or "" = none
//   enums                                    their integer value
//   ActionList                               a list of handler bindings (see scene_file.h)
//   std::vector<X> of any of these           a JSON array
//
// Read reports every problem through the context as one error line naming the
// value's JSON path, and leaves the member as it was. A bad element of a list
// leaves a default value in its place, so positions stay as authored.
// Write turns a value back into JSON for debugging output.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/action_list.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/resources.h"

namespace trovik {

class ComponentRegistry;

// What reading a field needs from the scene being built.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // A node of the scene by its path of names from a root ("Canvas/Stage/Door").
  virtual Node* FindNode(std::string_view path) = 0;
  virtual ResourceStore& resources() = 0;
  virtual const ComponentRegistry& registry() const = 0;
  // Writes one error line about the value at `where`, a JSON path in the scene.
  virtual void Error(const std::string& where, std::string_view message) = 0;
};

template <class T>
struct FieldCodec {
  static constexpr bool kSupported = false;
};

template <class T>
concept SceneFieldType = FieldCodec<T>::kSupported;

// The path of a list's element ("onClick[2]"), written into `path`, a string
// the caller keeps for the whole list so its elements make no new string each.
const std::string& ElementPath(const std::string& list, size_t index, std::string& path);

// "expected float, got string"
std::string ExpectedMessage(std::string_view expected, const nlohmann::json& got);

#define TROVIK_DECLARE_FIELD_CODEC(T)                                                                    \
  template <>                                                                                            \
  struct FieldCodec<T> {                                                                                 \
    static constexpr bool kSupported = true;                                                             \
    static std::string TypeName();                                                                       \
    static bool Read(const nlohmann::json& json, T& out, FieldContext& context, const std::string& where); \
    static nlohmann::json Write(const T& value);                                                         \
  }

TROVIK_DECLARE_FIELD_CODEC(bool);
TROVIK_DECLARE_FIELD_CODEC(int);
TROVIK_DECLARE_FIELD_CODEC(float);
TROVIK_DECLARE_FIELD_CODEC(double);
TROVIK_DECLARE_FIELD_CODEC(std::string);
TROVIK_DECLARE_FIELD_CODEC(Vec2);
TROVIK_DECLARE_FIELD_CODEC(Vec3);
TROVIK_DECLARE_FIELD_CODEC(Color);
TROVIK_DECLARE_FIELD_CODEC(SpriteHandle);
TROVIK_DECLARE_FIELD_CODEC(AudioClipHandle);
TROVIK_DECLARE_FIELD_CODEC(FontHandle);
TROVIK_DECLARE_FIELD_CODEC(RecordHandle);
TROVIK_DECLARE_FIELD_CODEC(Ref<Node>);
TROVIK_DECLARE_FIELD_CODEC(ActionList);

#undef TROVIK_DECLARE_FIELD_CODEC

// Resolves a component reference value (see the table above). `accepts` tells
// whether a component is of the field's type; `wanted` names that type in
// messages. Sets `out` (null for an empty reference) and returns true, or
// writes an error line and returns false.
bool ReadComponentReference(const nlohmann::json& json, FieldContext& context, const std::string& where,
                            std::type_index wanted, bool (*accepts)(const Component&), Component*& out);

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static constexpr bool kSupported = true;
  static std::string TypeName() { return "enum"; }
  static bool Read(const nlohmann::json& json, E& out, FieldContext& context, const std::string& where) {
    if (!json.is_number_integer()) {
      context.Error(where, ExpectedMessage("enum (an integer)", json));
      return false;
    }
    int value = 0;
    if (!FieldCodec<int>::Read(json, value, context, where)) return false;
    out = static_cast<E>(value);
    return true;
  }
  static nlohmann::json Write(const E& value) { return static_cast<long long>(value); }
};

template <class U>
  requires std::derived_from<U, Component>
struct FieldCodec<Ref<U>> {
  static constexpr bool kSupported = true;
  static std::string TypeName() { return "component reference"; }
  static bool Read(const nlohmann::json& json, Ref<U>& out, FieldContext& context, const std::string& where) {
    Component* found = nullptr;
    const auto isU = [](const Component& c) {
      if constexpr (std::is_same_v<U, Component>) return true;
      else return dynamic_cast<const U*>(&c) != nullptr;
    };
    if (!ReadComponentReference(json, context, where, typeid(U), isU, found)) return false;
    out = found ? Ref<U>(dynamic_cast<U*>(found), found->life()) : Ref<U>{};
    return true;
  }
  static nlohmann::json Write(const Ref<U>& value) {
    if (U* target = value.get()) return target->node().Path();
    return nullptr;
  }
};

template <class X>
struct FieldCodec<std::vector<X>> {
  static constexpr bool kSupported = FieldCodec<X>::kSupported;
  static std::string TypeName() { return "list of " + FieldCodec<X>::TypeName(); }
  static bool Read(const nlohmann::json& json, std::vector<X>& out, FieldContext& context,
                   const std::string& where) {
    if (!json.is_array()) {
      context.Error(where, ExpectedMessage(TypeName() + " (an array)", json));
      return false;
    }
    std::vector<X> values;
    values.reserve(json.size());
    bool allRead = true;
    std::string at;
    for (size_t i = 0; i < json.size(); ++i) {
      X value{};
      allRead &= FieldCodec<X>::Read(json[i], value, context, ElementPath(where, i, at));
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return allRead;
  }
  static nlohmann::json Write(const std::vector<X>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const X& value : values) array.push_back(FieldCodec<X>::Write(value));
    return array;
  }
};

}  // namespace trovik
