/*
 * Converts component references and action lists between live objects and positions in a build
 * plan. Preparing decodes the JSON with the list's codec, then swaps each pointer for a node index
 * plus a place in that node's component list. Applying looks the positions up in the new build
 * through its context and makes fresh references to what it finds there.
 */
#include "engine/field_plan.h"

#include <algorithm>

namespace trovik {

bool PrepareComponentPosition(const Component* component, FieldPrepareContext& context, PreparedComponent& out) {
  out = {};
  // A null component succeeds with the node left at kNoNode, so a caller that needs a target must
  // test for that too.
  if (!component) return true;
  const Node& node = component->node();
  const auto& components = node.components();
  const auto found = std::find_if(components.begin(), components.end(),
                                  [&](const auto& c) { return c.get() == component; });
  out.node = context.NodeIndex(node);
  out.position = static_cast<size_t>(found - components.begin());
  return out.node != kNoNode && found != components.end();
}

Component* ComponentAt(const PreparedComponent& at, FieldPlanContext& context) {
  if (at.node == kNoNode) return nullptr;
  const auto& components = context.NodeAt(at.node).components();
  return at.position < components.size() ? components[at.position].get() : nullptr;
}

bool FieldPlan<ActionList>::Prepare(const nlohmann::json& json, Prepared& out, FieldPrepareContext& context,
                                    const std::string& where) {
  ActionList read;
  if (!FieldCodec<ActionList>::Read(json, read, context, where)) return false;
  out.clear();
  out.reserve(read.bindings().size());
  for (const HandlerBinding& b : read.bindings()) {
    PreparedBinding prepared;
    // An empty target passes the call but could never be applied, so it fails the whole list.
    if (!PrepareComponentPosition(b.target.get(), context, prepared.target) || prepared.target.node == kNoNode)
      return false;
    prepared.component = b.component;
    prepared.handler = b.handler;
    if (const Ref<Node>* node = std::get_if<Ref<Node>>(&b.argument)) {
      // An empty node argument is refused because kNoNode in argumentNode already means that the
      // argument is not a node.
      if (!*node) return false;
      prepared.argumentNode = context.NodeIndex(**node);
      if (prepared.argumentNode == kNoNode) return false;
    } else {
      prepared.argument = b.argument;
    }
    prepared.resolved = b.resolved;
    out.push_back(std::move(prepared));
  }
  return true;
}

bool FieldPlan<ActionList>::Apply(const Prepared& bindings, ActionList& out, FieldPlanContext& context) {
  out.ClearBindings();
  for (const PreparedBinding& p : bindings) {
    Component* target = ComponentAt(p.target, context);
    // Bindings added before this point stay in the list, so after a failure its contents are
    // incomplete.
    if (!target) return false;
    HandlerBinding binding;
    binding.target = Ref<Component>(target, target->life());
    binding.component = p.component;
    binding.handler = p.handler;
    if (p.argumentNode != kNoNode)
      binding.argument = context.NodeAt(p.argumentNode).ref();
    else
      binding.argument = p.argument;
    binding.resolved = p.resolved;
    out.AddBinding(std::move(binding));
  }
  return true;
}

}  // namespace trovik
