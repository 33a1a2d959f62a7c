/*
 * Finds component types by name or by C++ type and calls their handlers. Both maps point at the
 * same ComponentType objects, and Insert keeps them in step. TypeOf leads from a live component to
 * its entry, and handler lookup and field description build on it.
 */
#include "engine/component_registry.h"

#include <algorithm>

#include "engine/button.h"

namespace trovik {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

std::shared_ptr<const HandlerInfo> ComponentType::FindHandler(std::string_view handlerName) const {
  for (const auto& h : handlers)
    if (h->name == handlerName) return h;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  // The engine's components are registered on the local r, because calling Global() in here would
  // re-enter the initialisation of this static.
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    RegisterEngineComponents(r);
    return r;
  }();
  return registry;
}

void ComponentRegistry::Insert(const std::shared_ptr<ComponentType>& type) {
  // One entry per name and per C++ type: drop whatever either one named before.
  if (auto it = byName_.find(type->name); it != byName_.end()) {
    // Each entry is removed from the other map first, while the iterator still gives its key. With
    // A naming T1 and B naming T2, inserting A for T2 drops both old entries and leaves only A
    // with T2.
    byType_.erase(it->second->type);
    byName_.erase(it);
  }
  if (auto it = byType_.find(type->type); it != byType_.end()) {
    byName_.erase(it->second->name);
    byType_.erase(it);
  }
  byName_.emplace(type->name, type);
  byType_.emplace(type->type, type);
  ++*revision_;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
  const ComponentType* type = FindType(typeName);
  return type ? type->create() : nullptr;
}

const ComponentType* ComponentRegistry::FindType(std::string_view typeName) const {
  const auto it = byName_.find(typeName);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
  // typeid of the reference gives the component's dynamic type. The walk below goes in name order,
  // so with two registered bases "Base" and "Middle" it answers "Base", even if "Middle" is the
  // nearer one.
  if (const auto it = byType_.find(typeid(component)); it != byType_.end()) return it->second.get();
  for (const auto& [name, type] : byName_)
    if (type->isInstance(component)) return type.get();
  return nullptr;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? std::string{} : it->second->name;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& [name, type] : byName_) names.push_back(name);
  return names;
}

std::shared_ptr<const HandlerInfo> ComponentRegistry::FindHandler(const Component& component, std::string_view handler,
                                                                  const ComponentType* preferred) const {
  // The preferred type is not checked against the component here; a handler of an unrelated type
  // refuses at the call, when its cast fails.
  if (preferred)
    if (auto h = preferred->FindHandler(handler)) return h;
  if (const ComponentType* own = TypeOf(component))
    if (auto h = own->FindHandler(handler)) return h;
  // An exact match in TypeOf hides the base types, so a handler registered only on a base is found
  // here.
  for (const auto& [name, type] : byName_)
    if (type->isInstance(component))
      if (auto h = type->FindHandler(handler)) return h;
  return nullptr;
}

bool ComponentRegistry::Invoke(Component& component, std::string_view handler, const HandlerArgument& argument,
                               std::string* whyNot) const {
  const auto info = FindHandler(component, handler);
  if (!info) {
    if (whyNot) *whyNot = TypeOf(component) ? "no such handler" : "the component's type is not registered";
    return false;
  }
  // info shares ownership of the handler, so it outlives the call even if the handler registers
  // its own name again.
  return CallHandler(*info, component, argument, whyNot);
}

nlohmann::json ComponentRegistry::DescribeFields(const Component& component) const {
  // Starts as an object, so an unregistered component gives {} and not null.
  nlohmann::json out = nlohmann::json::object();
  if (const ComponentType* type = TypeOf(component))
    for (const FieldInfo& f : type->fields) out[f.name] = f.write(component);
  return out;
}

void RegisterEngineComponents(ComponentRegistry& registry) { RegisterButton(registry); }

}  // namespace trovik
