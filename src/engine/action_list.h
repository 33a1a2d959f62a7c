// Authored handler calls: what a button (or any component with an action-list
// field) runs when it fires.
//
// A binding names a target component, one of the handlers registered for its
// type and the argument to pass. Scene files author bindings, so which button
// calls which handler lives in content; code adds plain listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/life.h"

namespace trovik {

class Component;
class Node;

// What a handler takes: nothing, or one value of these kinds.
enum class HandlerArgKind { None, Bool, Int, Float, String, Node };

// A handler argument as authored. Node arguments are resolved when the scene is
// built and may die before the call.
using HandlerArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Node>>;

// "no argument", "a string argument", ... for error lines.
const char* DescribeArgKind(HandlerArgKind kind);
// "none", "true", "3", "\"L\"", "node \"Canvas/Panel\"" for error lines.
std::string DescribeArgument(const HandlerArgument& argument);

struct HandlerInfo {
  std::string name;
  HandlerArgKind argKind = HandlerArgKind::None;
  // Calls the handler; false (and no call) when the component is not of the
  // type the handler was registered for. Reached through CallHandler, which
  // checks the argument first.
  std::function<bool(Component&, const HandlerArgument&)> call;
};

// Calls `handler` on `target` when the argument suits it (an int passes where a
// float is taken). Otherwise returns false with the reason in `whyNot`.
bool CallHandler(const HandlerInfo& handler, Component& target, const HandlerArgument& argument,
                 std::string* whyNot = nullptr);

struct HandlerBinding {
  Ref<Component> target;
  std::string component;  // registered type name of the target, for messages
  std::string handler;
  HandlerArgument argument;
  // The handler as resolved when the scene was built. Bindings made in code may
  // leave it empty: they are looked up in the global registry when they run.
  std::shared_ptr<const HandlerInfo> resolved;
};

// An ordered list of bindings plus listeners added by code. Invoking runs the
// bindings in order, then the listeners in the order they were added.
//
// Copies share the lists until one of them changes (they are set up once
// and rarely change): a copy of a button, an invoke that must survive the
// list being rewired, cost a reference count, not the lists.
class ActionList {
 public:
  void AddBinding(HandlerBinding binding) { Mutable().bindings.push_back(std::move(binding)); }
  void AddListener(std::function<void()> listener) { Mutable().listeners.push_back(std::move(listener)); }
  // Drops the listeners added by code; authored bindings stay.
  void RemoveAllListeners() {
    if (lists_ && !lists_->listeners.empty()) Mutable().listeners.clear();
  }
  void ClearBindings() {
    if (lists_ && !lists_->bindings.empty()) Mutable().bindings.clear();
  }
  // Drops bindings and listeners (code that replaces what a button does).
  void Clear() { lists_.reset(); }

  const std::vector<HandlerBinding>& bindings() const;
  size_t listenerCount() const { return lists_ ? lists_->listeners.size() : 0; }
  bool empty() const { return !lists_ || (lists_->bindings.empty() && lists_->listeners.empty()); }

  // Runs everything once. A binding whose target is gone or whose handler cannot
  // be called writes an error line, prefixed with `owner`, and is skipped. The
  // list may be changed or destroyed by what it runs; this call runs the lists
  // as they were when it began.
  void Invoke(std::string_view owner) const;

 private:
  struct Lists {
    std::vector<HandlerBinding> bindings;
    std::vector<std::function<void()>> listeners;
  };
  // The lists of this one alone, copied first when shared.
  Lists& Mutable();

  std::shared_ptr<Lists> lists_;
};

}  // namespace trovik
