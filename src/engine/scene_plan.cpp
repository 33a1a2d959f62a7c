/*
 * Rebuilds a scene tree from a plan in two passes: the nodes are made in plan order with their
 * placement, graphics and components, and then the prepared fields are set, once every node they
 * may point at exists. The tree grows inside a run object, and a flag raised on the way ends the
 * run. The output gets its name and roots only at the very end, so a failed run leaves it alone
 * and the partial tree goes with the run object.
 */
#include "engine/scene_plan.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace trovik {

// The path is split at its first slash: "Canvas/UI/Left" looks for a root "Canvas" and hands
// "UI/Left" to that node. A path without a slash names a root itself.
Node* FindScenePath(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  if (slash != std::string_view::npos && rest.empty()) return nullptr;  // "Canvas/"
  for (const auto& root : roots) {
    if (root->name() != head) continue;
    if (rest.empty()) return root.get();
    // Roots may share a name, so a miss under this one goes on to the next instead of ending the
    // search.
    if (Node* found = root->FindPath(rest)) return found;
  }
  return nullptr;
}

namespace {

// One run of a plan. Each step makes the calls the scene builder makes for
// the same authored keys, in the same order.
class PlanRun final : public FieldPlanContext {
 public:
  PlanRun(const ScenePlan& plan, Engine& engine, ComponentRegistry& registry)
      : plan_(plan), engine_(engine), registry_(registry) {}

  bool Run(Scene& out) {
    nodes_.reserve(plan_.nodes.size());
    for (const ScenePlan::NodeStep& step : plan_.nodes) {
      MakeNode(step);
      if (failed_) return false;
    }
    for (const ScenePlan::FieldsStep& step : plan_.fields) {
      Component& component = *nodes_[step.node]->components()[step.component];
      for (const auto& field : step.fields)
        if (!field->ApplyTo(component, *this) || failed_) return false;
    }
    out.name = plan_.sceneName;
    out.roots = std::move(roots_);
    return true;
  }

  // --- FieldPlanContext -------------------------------------------------------------

  Node& NodeAt(size_t index) override { return *nodes_[index]; }
  Node* FindNode(std::string_view path) override { return FindScenePath(roots_, path); }
  ResourceStore& resources() override { return engine_.resources(); }
  const ComponentRegistry& registry() const override { return registry_; }
  // A build would write this line; the plan's run gives up instead.
  void Error(const std::string&, std::string_view) override { failed_ = true; }

 private:
  void MakeNode(const ScenePlan::NodeStep& step) {
    const bool isRoot = step.parent == kNoNode;
    // The parent is looked up among the nodes made so far, so the plan must list it before its
    // children.
    Node& node =
        isRoot ? *roots_.emplace_back(std::make_unique<Node>(step.name)) : nodes_[step.parent]->AddChild(step.name);
    nodes_.push_back(&node);
    if (step.active) node.SetActive(*step.active);
    if (step.sortOrder) node.setSortOrder(*step.sortOrder);

    if (step.anchored) {
      node.setAnchors(step.anchorMin, step.anchorMax);
      node.setOffsets(step.offsetMin, step.offsetMax);
    } else {
      // Without an authored size a root takes the canvas size and another node keeps the size it
      // was made with. A size of 1440 x 1280 becomes offsets (-720, -640) and (720, 640), and the
      // position is applied after them.
      const Vec2 size = step.size ? *step.size : isRoot ? engine_.canvasSize() : node.size();
      node.setOffsets(size * -0.5f, size * 0.5f);
      if (step.position) node.setLocalPosition(*step.position);
    }
    if (step.scale) node.setLocalScale(*step.scale);
    if (step.rotation) node.setRotation(*step.rotation);

    if (step.image) MakeImage(node, *step.image);
    if (step.text) MakeText(node, *step.text);
    if (step.mask) node.setMask(*step.mask);
    if (step.showMaskGraphic) node.setShowMaskGraphic(*step.showMaskGraphic);

    for (const ScenePlan::ComponentStep& c : step.components) {
      std::unique_ptr<Component> component = c.type->create();
      if (c.enabled) component->setEnabled(*c.enabled);
      node.AddComponent(std::move(component));
    }
    const bool handlesPointer = std::any_of(node.components().begin(), node.components().end(),
                                            [](const auto& c) { return c->pointerEvents() != 0; });
    // This default depends on the components just added, so it has to come after them; an authored
    // value then has the last word.
    node.setAcceptsPointer(handlesPointer);
    if (step.acceptsPointer) node.setAcceptsPointer(*step.acceptsPointer);
  }

  void MakeImage(Node& node, const ScenePlan::ImageStep& step) {
    Image& image = node.EnsureImage();
    // The run itself is the reader's context, so an error reported to it raises the flag. The JSON
    // path stays empty because Error drops its arguments.
    if (!step.sprite.is_null()) FieldCodec<SpriteHandle>::Read(step.sprite, image.sprite, *this, std::string{});
    if (step.color) image.color = *step.color;
    if (step.enabled) image.enabled = *step.enabled;
    if (step.nativeSize && image.sprite) {
      // The anchors are read back from the node, so placement must be done by now. Anchors that
      // differ fail the run.
      if (node.anchorMin() != node.anchorMax())
        failed_ = true;
      else
        node.setSize({static_cast<float>(image.sprite->width), static_cast<float>(image.sprite->height)});
    }
  }

  void MakeText(Node& node, const ScenePlan::TextStep& step) {
    TextLabel& text = node.EnsureText();
    if (step.text) text.text = *step.text;
    if (!step.font.is_null()) FieldCodec<FontHandle>::Read(step.font, text.font, *this, std::string{});
    if (step.size) text.fontSize = *step.size;
    if (step.color) text.color = *step.color;
    if (step.lineSpacing) text.lineSpacing = *step.lineSpacing;
    if (step.enabled) text.enabled = *step.enabled;
    if (step.alignment) text.alignment = *step.alignment;
  }

  const ScenePlan& plan_;
  Engine& engine_;
  ComponentRegistry& registry_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> nodes_;  // in plan order
  bool failed_ = false;
};

}  // namespace

bool RunScenePlan(const ScenePlan& plan, Engine& engine, ComponentRegistry& registry, Scene& out) {
  PlanRun run(plan, engine, registry);
  return run.Run(out);
}

}  // namespace trovik
