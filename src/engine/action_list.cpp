/*
 * Runs a list of handlers bound to components, followed by plain listener functions. Each binding
 * goes through CallHandler when its handler is already resolved, or by name through the component
 * registry otherwise; a failure comes back as a reason in words and is logged. The lists sit
 * behind a shared pointer and are copied only when changed while shared, which lets Invoke walk
 * them while handlers alter the list.
 */
#include "engine/action_list.h"

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/node.h"

namespace trovik {

const char* DescribeArgKind(HandlerArgKind kind) {
  switch (kind) {
    case HandlerArgKind::None: return "no argument";
    case HandlerArgKind::Bool: return "a bool argument";
    case HandlerArgKind::Int: return "an int argument";
    case HandlerArgKind::Float: return "a float argument";
    case HandlerArgKind::String: return "a string argument";
    case HandlerArgKind::Node: return "a node argument";
  }
  // Reached only by a value outside the enumeration. With no default case above, the compiler can
  // warn when a new kind is left out.
  return "an unknown argument";
}

std::string DescribeArgument(const HandlerArgument& argument) {
  struct Describe {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
    std::string operator()(const Ref<Node>& n) const {
      return n ? fmt::format("node \"{}\"", n->Path()) : std::string("a node that is gone");
    }
  };
  return std::visit(Describe{}, argument);
}

namespace {

bool ArgumentFits(HandlerArgKind kind, const HandlerArgument& argument) {
  switch (kind) {
    case HandlerArgKind::None: return std::holds_alternative<std::monostate>(argument);
    case HandlerArgKind::Bool: return std::holds_alternative<bool>(argument);
    case HandlerArgKind::Int: return std::holds_alternative<int>(argument);
    // An int is accepted where a float is expected, so the handler's call must cope with either
    // alternative. The reverse doesn't hold: a float given to an Int handler is refused.
    case HandlerArgKind::Float:
      return std::holds_alternative<float>(argument) || std::holds_alternative<int>(argument);
    case HandlerArgKind::String: return std::holds_alternative<std::string>(argument);
    case HandlerArgKind::Node: return std::holds_alternative<Ref<Node>>(argument);
  }
  return false;
}

// Always returns false, so callers can report and leave in one statement; whyNot may be null when
// no reason is wanted.
bool Fail(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return false;
}

}  // namespace

bool CallHandler(const HandlerInfo& handler, Component& target, const HandlerArgument& argument,
                 std::string* whyNot) {
  if (!ArgumentFits(handler.argKind, argument)) {
    return Fail(whyNot, fmt::format("takes {}, got {}", DescribeArgKind(handler.argKind), DescribeArgument(argument)));
  }
  // The kind has been checked above, so std::get cannot throw here. A reference of the right type
  // can still be empty, and the handler is then not called.
  if (handler.argKind == HandlerArgKind::Node && !std::get<Ref<Node>>(argument)) {
    return Fail(whyNot, "the node argument is gone");
  }
  if (!handler.call || !handler.call(target, argument)) {
    return Fail(whyNot, "the target is not of the handler's type");
  }
  return true;
}

// Every change must go through here. While Invoke holds its own reference the count is at least 2,
// so a listener added by a handler goes into a copy and first runs on the next Invoke.
ActionList::Lists& ActionList::Mutable() {
  if (!lists_)
    lists_ = std::make_shared<Lists>();
  else if (lists_.use_count() > 1)
    lists_ = std::make_shared<Lists>(*lists_);
  return *lists_;
}

const std::vector<HandlerBinding>& ActionList::bindings() const {
  // Lets an empty list return a valid reference without allocating anything.
  static const std::vector<HandlerBinding> none;
  return lists_ ? lists_->bindings : none;
}

void ActionList::Invoke(std::string_view owner) const {
  if (!lists_) return;
  // Held: a handler may rewire or destroy whatever owns this list, and a
  // change then copies the lists instead of changing these.
  const std::shared_ptr<const Lists> held = lists_;
  const std::vector<HandlerBinding>& bindings = held->bindings;
  const std::vector<std::function<void()>>& listeners = held->listeners;
  for (size_t i = 0; i < bindings.size(); ++i) {
    const HandlerBinding& b = bindings[i];
    // Looked up when its turn comes, so a target destroyed by an earlier handler is reported as
    // gone and not called.
    Component* target = b.target.get();
    std::string why;
    bool called = false;
    if (!target) {
      why = "the target is gone";
    } else if (b.resolved) {
      called = CallHandler(*b.resolved, *target, b.argument, &why);
    } else {
      called = ComponentRegistry::Global().Invoke(*target, b.handler, b.argument, &why);
    }
    // A failed binding doesn't stop the rest. With owner "Menu", the third binding logs as
    // "Menu[2] Door.Open: the target is gone".
    if (!called) debug::LogError(fmt::format("{}[{}] {}.{}: {}", owner, i, b.component, b.handler, why));
  }
  // Listeners run after all bindings, from the same held lists, and empty functions are skipped
  // because calling one would throw.
  for (const auto& listener : listeners)
    if (listener) listener();
}

}  // namespace trovik
