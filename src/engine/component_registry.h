// Component types by name: what a scene file may put on a node.
//
// C++ registers each component type under a name, with the members a scene may
// set (fields) and the member functions a binding may call (handlers):
//
//   registry.Register<LevelManager>("LevelManager")
//       .Field("moveX", &LevelManager::moveX)
//       .Field("_stage", &LevelManager::_stage)      // Ref<Node>
//       .Handler("CloseWindow", &LevelManager::CloseWindow)
//       .Handler("MoveStage", &LevelManager::MoveStage);  // void(std::string)
//
// Field types are deduced from the member pointer (field_codec.h lists them).
// Handlers are member functions returning void and taking nothing or one of:
// bool, int, float, std::string (or const std::string&, std::string_view),
// Ref<Node>, Node* or Node&. Registering a type name again replaces the earlier
// entry, as does registering the same C++ type under another name; bindings
// already built keep the handlers they resolved.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_plan.h"

namespace trovik {

struct FieldInfo {
  std::string name;
  std::string typeName;  // "float", "list of sprite", ... for messages and debugging
  // Sets the member on a component of the registered type from authored JSON.
  std::function<void(Component&, const nlohmann::json&, FieldContext&, const std::string& where)> read;
  // The member's current value as JSON (debugging).
  std::function<nlohmann::json(const Component&)> write;
  // Decodes authored JSON once for a scene's build plan (field_plan.h); null
  // when the value does not read.
  std::function<std::unique_ptr<const PreparedField>(const nlohmann::json&, FieldPrepareContext&,
                                                     const std::string& where)>
      prepare;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // Whether a live component is of this type or derives from it.
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;  // in registration order
  std::vector<std::shared_ptr<const HandlerInfo>> handlers;

  const FieldInfo* FindField(std::string_view fieldName) const;
  std::shared_ptr<const HandlerInfo> FindHandler(std::string_view handlerName) const;
};

namespace registry_detail {

template <class A>
struct HandlerArg;
template <>
struct HandlerArg<bool> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::Bool;
  static bool Get(const HandlerArgument& a) { return std::get<bool>(a); }
};
template <>
struct HandlerArg<int> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::Int;
  static int Get(const HandlerArgument& a) { return std::get<int>(a); }
};
template <>
struct HandlerArg<float> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::Float;
  static float Get(const HandlerArgument& a) {
    if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return std::get<float>(a);
  }
};
template <>
struct HandlerArg<std::string> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::String;
  static const std::string& Get(const HandlerArgument& a) { return std::get<std::string>(a); }
};
template <>
struct HandlerArg<std::string_view> : HandlerArg<std::string> {};
template <>
struct HandlerArg<Ref<Node>> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::Node;
  static Ref<Node> Get(const HandlerArgument& a) { return std::get<Ref<Node>>(a); }
};
template <>
struct HandlerArg<Node*> {
  static constexpr HandlerArgKind kKind = HandlerArgKind::Node;
  static Node* Get(const HandlerArgument& a) { return std::get<Ref<Node>>(a).get(); }
};
template <>
struct HandlerArg<Node> {  // Node&: CallHandler refuses a dead node before the call
  static constexpr HandlerArgKind kKind = HandlerArgKind::Node;
  static Node& Get(const HandlerArgument& a) { return *std::get<Ref<Node>>(a).get(); }
};

}  // namespace registry_detail

template <class T>
class ComponentTypeBuilder {
 public:
  // `revision` (the registry's) moves on with every field or handler added.
  explicit ComponentTypeBuilder(std::shared_ptr<ComponentType> type,
                                std::shared_ptr<std::uint64_t> revision = nullptr)
      : type_(std::move(type)), revision_(std::move(revision)) {}

  // A member the scene may set. Registering a field name again replaces it.
  template <class M, class C>
  ComponentTypeBuilder& Field(std::string name, M C::*member);
  // A member function a binding may call. Registering a handler name again replaces it.
  template <class C>
  ComponentTypeBuilder& Handler(std::string name, void (C::*method)());
  template <class C, class A>
  ComponentTypeBuilder& Handler(std::string name, void (C::*method)(A));

 private:
  void AddHandler(std::string name, HandlerArgKind kind, std::function<void(T&, const HandlerArgument&)> call);
  void Changed() {
    if (revision_) ++*revision_;
  }

  std::shared_ptr<ComponentType> type_;
  std::shared_ptr<std::uint64_t> revision_;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;

  // The process-wide registry scenes are built with. The engine's own
  // components (RegisterEngineComponents) are in it from the first use.
  static ComponentRegistry& Global();

  template <class T>
  ComponentTypeBuilder<T> Register(std::string typeName);

  // A new, unattached component of a registered type, or null.
  std::unique_ptr<Component> Create(std::string_view typeName) const;
  bool HasType(std::string_view typeName) const { return FindType(typeName) != nullptr; }
  const ComponentType* FindType(std::string_view typeName) const;
  // The registered type of a live component: its exact C++ type, else the first
  // registered type (by name) it derives from; null when none.
  const ComponentType* TypeOf(const Component& component) const;
  // The name a C++ type is registered under, or "".
  std::string NameOf(std::type_index type) const;
  std::vector<std::string> TypeNames() const;

  // A handler of a live component: looked up on `preferred` (when given), then
  // on the component's registered type, then on every registered type it
  // derives from. Null when none has it.
  std::shared_ptr<const HandlerInfo> FindHandler(const Component& component, std::string_view handler,
                                                 const ComponentType* preferred = nullptr) const;
  // Calls a handler by name on a component (found as by FindHandler). False,
  // with the reason in whyNot, when there is no such handler or the argument
  // does not suit it.
  bool Invoke(Component& component, std::string_view handler, const HandlerArgument& argument = {},
              std::string* whyNot = nullptr) const;

  // {"field": value, ...} of a live component's registered fields (debugging).
  nlohmann::json DescribeFields(const Component& component) const;

  // Moves on whenever a type, field or handler is registered: what was
  // resolved against the registry before (a scene's build plan) is stale.
  std::uint64_t revision() const { return *revision_; }

 private:
  void Insert(const std::shared_ptr<ComponentType>& type);

  std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> byName_;
  std::unordered_map<std::type_index, std::shared_ptr<ComponentType>> byType_;
  // Shared with the type builders, which may be kept after Register returns.
  std::shared_ptr<std::uint64_t> revision_ = std::make_shared<std::uint64_t>(0);
};

// Registers the engine's own components (Button) in a registry.
void RegisterEngineComponents(ComponentRegistry& registry);

// --- templates ------------------------------------------------------------------

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string typeName) {
  static_assert(std::is_base_of_v<Component, T>, "a registered type must be a Component");
  static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
  auto type = std::make_shared<ComponentType>();
  type->name = std::move(typeName);
  type->type = typeid(T);
  type->create = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
  type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  Insert(type);
  return ComponentTypeBuilder<T>(std::move(type), revision_);
}

template <class T>
template <class M, class C>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must be a member of the registered type or a base");
  static_assert(!std::is_function_v<M>, "Field takes a data member; register member functions with Handler");
  static_assert(SceneFieldType<M>, "this member type cannot be authored in a scene (see field_codec.h)");
  FieldInfo info;
  info.name = std::move(name);
  info.typeName = FieldCodec<M>::TypeName();
  info.read = [member](Component& c, const nlohmann::json& json, FieldContext& context, const std::string& where) {
    if (T* target = dynamic_cast<T*>(&c)) FieldCodec<M>::Read(json, target->*member, context, where);
  };
  info.write = [member](const Component& c) -> nlohmann::json {
    if (const T* target = dynamic_cast<const T*>(&c)) return FieldCodec<M>::Write(target->*member);
    return nullptr;
  };
  info.prepare = [member](const nlohmann::json& json, FieldPrepareContext& context,
                          const std::string& where) -> std::unique_ptr<const PreparedField> {
    typename FieldPlan<M>::Prepared value{};
    if (!FieldPlan<M>::Prepare(json, value, context, where)) return nullptr;
    return std::make_unique<PreparedMember<T, M>>(member, std::move(value));
  };
  std::erase_if(type_->fields, [&](const FieldInfo& f) { return f.name == info.name; });
  type_->fields.push_back(std::move(info));
  Changed();
  return *this;
}

template <class T>
template <class C>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Handler(std::string name, void (C::*method)()) {
  static_assert(std::is_base_of_v<C, T>, "the handler must be a member of the registered type or a base");
  AddHandler(std::move(name), HandlerArgKind::None, [method](T& target, const HandlerArgument&) { (target.*method)(); });
  return *this;
}

template <class T>
template <class C, class A>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Handler(std::string name, void (C::*method)(A)) {
  static_assert(std::is_base_of_v<C, T>, "the handler must be a member of the registered type or a base");
  using Arg = registry_detail::HandlerArg<std::remove_cvref_t<A>>;
  AddHandler(std::move(name), Arg::kKind,
             [method](T& target, const HandlerArgument& argument) { (target.*method)(Arg::Get(argument)); });
  return *this;
}

template <class T>
void ComponentTypeBuilder<T>::AddHandler(std::string name, HandlerArgKind kind,
                                         std::function<void(T&, const HandlerArgument&)> call) {
  auto info = std::make_shared<HandlerInfo>();
  info->name = std::move(name);
  info->argKind = kind;
  info->call = [call = std::move(call)](Component& c, const HandlerArgument& argument) {
    T* target = dynamic_cast<T*>(&c);
    if (!target) return false;
    call(*target, argument);
    return true;
  };
  std::erase_if(type_->handlers, [&](const auto& h) { return h->name == info->name; });
  type_->handlers.push_back(std::move(info));
  Changed();
}

}  // namespace trovik
