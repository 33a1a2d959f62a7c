/*
 * Turns a scene's JSON record into a tree of nodes with their images, texts and components. A
 * builder walks the JSON twice: the first pass creates nodes and components and queues each
 * component's field object, the second reads the queued fields, when the whole tree can be
 * searched. While it works, it can also write a plan of the values it read, provided the build
 * wrote no error line. The caching builder at the end keeps such a plan for one record and one
 * registry revision, runs it on later builds, and goes back to reading the JSON when no plan can
 * be had. Most content mistakes are logged and passed over; only an unusable top level makes a
 * build fail.
 */
#include "engine/scene_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/json_keys.h"
#include "engine/log.h"
#include "engine/scene_plan.h"

namespace trovik {

using nlohmann::json;

namespace {

// Names are matched exactly, case included, so "middlecenter" is reported as unknown and the label
// keeps the alignment it had.
constexpr std::array<std::pair<std::string_view, TextAlignment>, 9> kAlignments = {{
    {"UpperLeft", TextAlignment::UpperLeft},
    {"UpperCenter", TextAlignment::UpperCenter},
    {"UpperRight", TextAlignment::UpperRight},
    {"MiddleLeft", TextAlignment::MiddleLeft},
    {"MiddleCenter", TextAlignment::MiddleCenter},
    {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},
    {"LowerCenter", TextAlignment::LowerCenter},
    {"LowerRight", TextAlignment::LowerRight},
}};

// The keys each kind of authored object may have; an enum's values index its
// list of names.
namespace scene_key {
// `count` stays last so that it equals the number of keys and sizes the name list below. A new key
// goes in the same place in both, or lookups by enum value read the wrong name.
enum : size_t { name, roots, count };
}
constexpr KeyNames<scene_key::count> kSceneKeys = {"name", "roots"};

namespace node_key {
enum : size_t {
  name, active, sortOrder, position, size, anchorMin, anchorMax, offsetMin, offsetMax, scale, rotation, image, text,
  mask, showMaskGraphic, acceptsPointer, components, children, count
};
}
// Same order as the enum above: node_key::position is 3, so "position" must be the fourth name.
constexpr KeyNames<node_key::count> kNodeKeys = {
    "name", "active", "sortOrder", "position", "size", "anchorMin", "anchorMax", "offsetMin", "offsetMax",
    "scale", "rotation", "image", "text", "mask", "showMaskGraphic", "acceptsPointer", "components", "children"};

namespace image_key {
enum : size_t { sprite, color, enabled, nativeSize, count };
}
constexpr KeyNames<image_key::count> kImageKeys = {"sprite", "color", "enabled", "nativeSize"};

namespace text_key {
enum : size_t { text, font, size, color, alignment, lineSpacing, enabled, count };
}
constexpr KeyNames<text_key::count> kTextKeys = {"text", "font", "size", "color", "alignment", "lineSpacing",
                                                 "enabled"};

namespace component_key {
enum : size_t { type, enabled, fields, count };
}
constexpr KeyNames<component_key::count> kComponentKeys = {"type", "enabled", "fields"};

// Puts one step ("key", or "list[index]") on the end of a JSON path for as
// long as it lives, so the builder keeps one path string and makes no new one
// per value it reads.
class PathStep {
 public:
  // The length is taken before anything is appended, so the destructor can cut off the dot and key
  // together. The dot is left out on an empty path: "" plus "roots" gives "roots", and "roots[0]"
  // plus "image" gives "roots[0].image".
  PathStep(std::string& path, std::string_view key) : path_(path), length_(path.size()) {
    if (length_ != 0) path_ += '.';
    path_ += key;
  }
  // Delegates first, so length_ is the length before the list name and the index goes when the
  // name does.
  PathStep(std::string& path, std::string_view list, size_t index) : PathStep(path, list) {
    AppendIndex(path_, index);
  }
  // Cuts back to the remembered length, which is right only if steps end in the reverse order of
  // their creation. Keep them as scoped locals.
  ~PathStep() { path_.resize(length_); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  // A reference: the string must outlive the step.
  std::string& path_;
  size_t length_;
};

// Builds one scene record: nodes and components first, then every field, so
// that references may point at nodes and components authored later. Given a
// plan to fill, it writes down what it does, and when the build wrote no
// error line prepares every field's value for the plan.
class SceneBuilder final : public FieldContext {
 public:
  // The record is held by reference and the queued fields point into its JSON, so it must stay
  // alive and unchanged until Build returns. The label names the scene in error lines: the
  // record's path, or its file when the path is empty.
  SceneBuilder(Engine& engine, const Record& record, ComponentRegistry& registry, ScenePlan* plan = nullptr)
      : engine_(engine), record_(record), registry_(registry),
        label_(record.path.empty() ? record.file.string() : record.path), plan_(plan) {}

  // After a successful Build: whether the plan it was given is complete.
  bool planned() const { return plan_ && planned_; }

  // Returns false only when the top level is not an object or "roots" is absent or not an array,
  // and then `out` has not been touched. Errors further down are logged and the build still
  // succeeds with what it could use. Meant for one call per builder: the queue and the error count
  // are not reset.
  bool Build(Scene& out) {
    const json& top = record_.json;
    if (!top.is_object()) {
      Error("", ExpectedMessage("a scene object ({\"name\", \"roots\"})", top));
      return false;
    }
    const Keys keys(top, kSceneKeys);
    const json* roots = keys[scene_key::roots];
    if (!roots) {
      Error("", "missing \"roots\"");
      return false;
    }
    if (!roots->is_array()) {
      Error("roots", ExpectedMessage("an array of nodes", *roots));
      return false;
    }
    ReportUnknownKeys(keys);
    // A name of the wrong type costs an error line but not the build; SceneNameOf then falls back
    // to the file name.
    if (const json* name = keys[scene_key::name]; name && !name->is_string())
      Error("name", ExpectedMessage("string", *name));

    // An entry that is not an object is reported and skipped, so the built roots can be fewer than
    // the authored ones.
    for (size_t i = 0; i < roots->size(); ++i) {
      const PathStep step(where_, "roots", i);
      const json& j = (*roots)[i];
      if (IsNodeObject(j)) BuildNode(j, nullptr, kNoNode);
    }
    // Runs in the order the components were queued: a node's own components come before those of
    // its children.
    for (const PendingFields& p : pending_) ReadFields(p);

    out.name = SceneNameOf(record_);
    // Preparing must come before roots_ is moved out, since looking up a node by path searches
    // roots_. A single error line rules the plan out: replaying it would not repeat that line.
    if (plan_ && errors_ == 0) {
      plan_->sceneName = out.name;
      planned_ = PrepareFields();
    }
    // Moved last because both field passes above find nodes through roots_.
    out.roots = std::move(roots_);
    return true;
  }

  // --- FieldContext ---------------------------------------------------------------

  Node* FindNode(std::string_view path) override { return FindScenePath(roots_, path); }

  ResourceStore& resources() override { return engine_.resources(); }
  const ComponentRegistry& registry() const override { return registry_; }

  // The count covers field codecs too, as they report through this same context; it decides
  // whether a plan is prepared.
  void Error(const std::string& where, std::string_view message) override {
    ++errors_;
    if (where.empty())
      debug::LogError(fmt::format("Scene \"{}\": {}", label_, message));
    else
      debug::LogError(fmt::format("Scene \"{}\": {}: {}", label_, where, message));
  }

 private:
  // Reads the fields again for the plan, without lines: the build read them
  // with none.
  class Preparer final : public FieldPrepareContext {
   public:
    explicit Preparer(SceneBuilder& builder) : builder_(builder) {}
    // Maps a built node to its place in the plan; kNoNode for a node the plan has no step for.
    size_t NodeIndex(const Node& node) const override {
      const auto it = builder_.planIndex_.find(&node);
      return it == builder_.planIndex_.end() ? kNoNode : it->second;
    }
    Node* FindNode(std::string_view path) override { return builder_.FindNode(path); }
    ResourceStore& resources() override { return builder_.resources(); }
    const ComponentRegistry& registry() const override { return builder_.registry(); }
    // Drops the text and only remembers that something went wrong; PrepareFields then gives up the
    // plan. The flag is not cleared again.
    void Error(const std::string&, std::string_view) override { failed = true; }
    bool failed = false;

   private:
    SceneBuilder& builder_;
  };

  // One component's authored fields, waiting for the second pass. `component` is owned by its node
  // and `fields` points into the record. `where` is a copy because where_ is cut back as soon as
  // the component has been read.
  struct PendingFields {
    Component* component;
    const ComponentType* type;
    const json* fields;
    std::string where;
  };

  // Reads a key's value when the object gives it; true when it was there and valid.
  template <class T, size_t N>
  bool Read(const Keys<N>& keys, size_t key, T& out) {
    const json* value = keys[key];
    // An absent key is no error and leaves `out` as it was, so callers set their default before
    // the call.
    if (!value) return false;
    // Extends the path before the codec runs, so an error it reports names this key.
    const PathStep step(where_, keys.name(key));
    return FieldCodec<T>::Read(*value, out, *this, where_);
  }

  // One line per key the object may not have, in the object's order.
  template <size_t N>
  void ReportUnknownKeys(const Keys<N>& keys) {
    keys.ForEachUnknown([&](const std::string& key) { ErrorAt(key, "unknown key"); });
  }

  // An error about the value at where_ + "." + key.
  void ErrorAt(std::string_view key, std::string_view message) {
    const PathStep step(where_, key);
    Error(where_, message);
  }

  bool IsNodeObject(const json& j) {
    if (j.is_object()) return true;
    Error(where_, ExpectedMessage("a node (an object)", j));
    return false;
  }

  // Builds the node authored as `j` (at where_) as a child of `parent`, or as
  // a root when there is none.
  // The plan's step for a node is written as the node is built; its index is
  // the node's place in the plan (kNoNode without a plan).
  void BuildNode(const json& j, Node* parent, size_t parentIndex) {
    // Plan steps are numbered parent first, depth first. For a root with children A and B, where A
    // has a child C, the indexes are root 0, A 1, C 2, B 3, so a parent's index is lower than its
    // children's.
    const Keys keys(j, kNodeKeys);
    std::string name = "Node";
    Read(keys, node_key::name, name);
    // Points into plan_->nodes, which grows when children are built. It is last used before the
    // loop over the children; do not use it after.
    ScenePlan::NodeStep* step = nullptr;
    size_t index = kNoNode;
    if (plan_) {
      index = plan_->nodes.size();
      step = &plan_->nodes.emplace_back();
      // Copied here because the name is moved into the node just below.
      step->name = name;
      step->parent = parentIndex;
    }
    Node& node =
        parent ? parent->AddChild(std::move(name)) : *roots_.emplace_back(std::make_unique<Node>(std::move(name)));
    // Lets the prepare pass turn references to this node into plan indexes.
    if (plan_) planIndex_.emplace(&node, index);
    ReportUnknownKeys(keys);

    bool active = true;
    // As with the values below, the plan records this only when the key was given and valid;
    // otherwise the step keeps its default.
    if (Read(keys, node_key::active, active)) {
      node.SetActive(active);
      if (step) step->active = active;
    }
    int sortOrder = 0;
    if (Read(keys, node_key::sortOrder, sortOrder)) {
      node.setSortOrder(sortOrder);
      if (step) step->sortOrder = sortOrder;
    }

    // Must come before the image: "nativeSize" compares the anchors set here and then replaces the
    // size.
    ReadPlacement(node, keys, parent == nullptr, step);
    Vec3 scale{1, 1, 1};
    if (Read(keys, node_key::scale, scale)) {
      // A scale authored with two elements ends with z = 1, whatever the codec left there: [2, 3]
      // becomes (2, 3, 1). The lookup cannot be null, since Read has just succeeded on this key.
      if (keys[node_key::scale]->size() == 2) scale.z = 1;
      node.setLocalScale(scale);
      if (step) step->scale = scale;
    }
    float rotation = 0;
    if (Read(keys, node_key::rotation, rotation)) {
      node.setRotation(rotation);
      if (step) step->rotation = rotation;
    }

    ReadImage(node, keys[node_key::image], step);
    ReadText(node, keys[node_key::text], step);
    // Shared by several keys below; it is used only right after a Read that succeeded, so one
    // key's value does not leak into the next.
    bool flag = false;
    if (Read(keys, node_key::mask, flag)) {
      node.setMask(flag);
      if (step) step->mask = flag;
    }
    if (Read(keys, node_key::showMaskGraphic, flag)) {
      node.setShowMaskGraphic(flag);
      if (step) step->showMaskGraphic = flag;
    }

    ReadComponents(node, keys[node_key::components], step);
    // Needs the components to be in place. A node accepts the pointer when at least one of its
    // components handles pointer events, and an authored "acceptsPointer" overrides that. The plan
    // gets only the authored value.
    const bool handlesPointer = std::any_of(node.components().begin(), node.components().end(),
                                            [](const auto& c) { return c->pointerEvents() != 0; });
    node.setAcceptsPointer(handlesPointer);
    if (Read(keys, node_key::acceptsPointer, flag)) {
      node.setAcceptsPointer(flag);
      if (step) step->acceptsPointer = flag;
    }

    const json* children = keys[node_key::children];
    if (!children) return;
    if (!children->is_array()) {
      ErrorAt("children", ExpectedMessage("an array of nodes", *children));
      return;
    }
    for (size_t i = 0; i < children->size(); ++i) {
      // Hides the plan step of the same name for the length of the loop.
      const PathStep step(where_, "children", i);
      const json& c = (*children)[i];
      if (IsNodeObject(c)) BuildNode(c, &node, index);
    }
  }

  void ReadPlacement(Node& node, const Keys<node_key::count>& keys, bool isRoot, ScenePlan::NodeStep* step) {
    // One of these four keys is enough to choose anchor placement; the others take the defaults
    // below. With only offsetMin (-50, -20) and offsetMax (50, 20), the node is 100 by 40 around
    // its parent's centre.
    const bool anchored = keys[node_key::anchorMin] || keys[node_key::anchorMax] || keys[node_key::offsetMin] ||
                          keys[node_key::offsetMax];
    const bool centred = keys[node_key::position] || keys[node_key::size];
    if (anchored) {
      // The anchors win and "position" and "size" go unread. The error line also keeps the scene
      // from being planned.
      if (centred)
        Error(where_,
              "\"position\"/\"size\" and \"anchorMin\"/\"anchorMax\"/\"offsetMin\"/\"offsetMax\" are alternatives; "
              "placing the node by its anchors");
      Vec2 anchorMin{0.5f, 0.5f};
      Vec2 anchorMax{0.5f, 0.5f};
      Vec2 offsetMin{0, 0};
      Vec2 offsetMax{0, 0};
      Read(keys, node_key::anchorMin, anchorMin);
      Read(keys, node_key::anchorMax, anchorMax);
      Read(keys, node_key::offsetMin, offsetMin);
      Read(keys, node_key::offsetMax, offsetMax);
      node.setAnchors(anchorMin, anchorMax);
      node.setOffsets(offsetMin, offsetMax);
      if (step) {
        step->anchored = true;
        step->anchorMin = anchorMin;
        step->anchorMax = anchorMax;
        step->offsetMin = offsetMin;
        step->offsetMax = offsetMax;
      }
      return;
    }
    // Without an authored size a root fills the canvas and a child keeps the size its node was
    // created with. The plan notes only an authored size, so the canvas size of this build is not
    // written into it.
    Vec2 size = isRoot ? engine_.canvasSize() : node.size();
    if (Read(keys, node_key::size, size) && step) step->size = size;
    // Spreads the size evenly around the anchor: (200, 80) gives offsets (-100, -40) and (100,
    // 40).
    node.setOffsets(size * -0.5f, size * 0.5f);
    Vec3 position{};
    if (Read(keys, node_key::position, position)) {
      node.setLocalPosition(position);
      if (step) step->position = position;
    }
  }

  void ReadImage(Node& node, const json* authored, ScenePlan::NodeStep* nodeStep) {
    // An explicit null counts as no image, without an error line.
    if (!authored || authored->is_null()) return;
    const PathStep step(where_, "image");
    if (!authored->is_object()) {
      Error(where_, ExpectedMessage("an image object", *authored));
      return;
    }
    const Keys keys(*authored, kImageKeys);
    ReportUnknownKeys(keys);
    // Created even for an empty object, so "image": {} gives the node an image with default
    // values.
    Image& image = node.EnsureImage();
    Read(keys, image_key::sprite, image.sprite);  // a missing sprite leaves a plain-colour image
    const bool color = Read(keys, image_key::color, image.color);
    const bool enabled = Read(keys, image_key::enabled, image.enabled);
    bool nativeSize = false;
    const bool sized = Read(keys, image_key::nativeSize, nativeSize);
    if (nodeStep) {
      // The sprite goes into the plan as authored JSON rather than as the loaded picture, while
      // colour and enabled go in as read values.
      ScenePlan::ImageStep& planned = nodeStep->image.emplace();
      if (const json* sprite = keys[image_key::sprite]) planned.sprite = *sprite;
      if (color) planned.color = image.color;
      if (enabled) planned.enabled = image.enabled;
      planned.nativeSize = sized && nativeSize;
    }
    // Without a loaded sprite there is nothing to measure and the size from ReadPlacement stands.
    // A 64 by 32 sprite makes the node 64 by 32.
    if (sized && nativeSize && image.sprite) {
      // With differing anchors the node's size follows its parent's, so a fixed size cannot be
      // applied.
      if (node.anchorMin() != node.anchorMax())
        ErrorAt("nativeSize", "needs a node anchored at a point (anchorMin equal to anchorMax)");
      else
        node.setSize({static_cast<float>(image.sprite->width), static_cast<float>(image.sprite->height)});
    }
  }

  void ReadText(Node& node, const json* authored, ScenePlan::NodeStep* nodeStep) {
    if (!authored || authored->is_null()) return;
    const PathStep step(where_, "text");
    if (!authored->is_object()) {
      Error(where_, ExpectedMessage("a text object", *authored));
      return;
    }
    const Keys keys(*authored, kTextKeys);
    ReportUnknownKeys(keys);
    TextLabel& text = node.EnsureText();
    // Null when no plan is being written, which is why each copy below tests it after a successful
    // read.
    ScenePlan::TextStep* planned = nodeStep ? &nodeStep->text.emplace() : nullptr;
    if (Read(keys, text_key::text, text.text) && planned) planned->text = text.text;
    Read(keys, text_key::font, text.font);
    if (Read(keys, text_key::size, text.fontSize) && planned) planned->size = text.fontSize;
    if (Read(keys, text_key::color, text.color) && planned) planned->color = text.color;
    if (Read(keys, text_key::lineSpacing, text.lineSpacing) && planned) planned->lineSpacing = text.lineSpacing;
    if (Read(keys, text_key::enabled, text.enabled) && planned) planned->enabled = text.enabled;
    // Kept as authored JSON, like an image's sprite.
    if (planned)
      if (const json* font = keys[text_key::font]) planned->font = *font;
    std::string alignment;
    if (Read(keys, text_key::alignment, alignment)) {
      const auto found = std::find_if(kAlignments.begin(), kAlignments.end(),
                                      [&](const auto& a) { return a.first == alignment; });
      if (found != kAlignments.end()) {
        text.alignment = found->second;
        if (planned) planned->alignment = found->second;
      } else {
        ErrorAt("alignment", fmt::format("unknown alignment \"{}\"", alignment));
      }
    }
  }

  // A bad entry is reported and skipped while the rest of the list is still built. The plan's
  // component list gets an entry only for components really created, so positions match those on
  // the node.
  void ReadComponents(Node& node, const json* list, ScenePlan::NodeStep* nodeStep) {
    if (!list) return;
    if (!list->is_array()) {
      ErrorAt("components", ExpectedMessage("an array of components", *list));
      return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const PathStep step(where_, "components", i);
      const json& c = (*list)[i];
      if (!c.is_object()) {
        Error(where_, ExpectedMessage("a component (an object)", c));
        continue;
      }
      const Keys keys(c, kComponentKeys);
      ReportUnknownKeys(keys);
      // Checked separately because Read returns false for an absent key without writing a line.
      if (!keys[component_key::type]) {
        Error(where_, "missing \"type\"");
        continue;
      }
      std::string typeName;
      if (!Read(keys, component_key::type, typeName)) continue;
      const ComponentType* type = registry_.FindType(typeName);
      if (!type) {
        ErrorAt("type", fmt::format("unknown component type \"{}\"", typeName));
        continue;
      }
      std::unique_ptr<Component> component = type->create();
      bool enabled = true;
      // Set before the component joins the node, so it is added with its authored state. The plan
      // keeps "not authored" apart from an authored true.
      const bool enabledAuthored = Read(keys, component_key::enabled, enabled);
      if (enabledAuthored) component->setEnabled(enabled);
      if (nodeStep)
        nodeStep->components.push_back({type, enabledAuthored ? std::optional<bool>(enabled) : std::nullopt});
      Component& added = node.AddComponent(std::move(component));
      // Only queued here: a field may refer to a node that comes later in the scene and does not
      // exist yet.
      const json* fields = keys[component_key::fields];
      if (!fields) continue;
      // Part of the path copied into the queue, so later errors read like
      // "roots[0].components[1].fields.speed".
      const PathStep fieldsStep(where_, "fields");
      if (!fields->is_object())
        Error(where_, ExpectedMessage("an object of field values", *fields));
      else
        pending_.push_back({&added, type, fields, where_});
    }
  }

  void ReadFields(const PendingFields& p) {
    // Takes up the path the component had in the first pass; by now the steps of that pass have
    // ended.
    where_ = p.where;
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      const std::string& key = it.key();
      const PathStep step(where_, key);
      // An unknown field is reported and the others are still read.
      const FieldInfo* field = p.type->FindField(key);
      if (!field) {
        Error(where_, fmt::format("{} has no field \"{}\"", p.type->name, key));
        continue;
      }
      field->read(*p.component, it.value(), *this, where_);
    }
  }

  // Every component's fields as values for the plan, in the order the build
  // set them. False when one of them cannot be prepared.
  bool PrepareFields() {
    // Walks the same queue in the same order as ReadFields, but turns each value into a prepared
    // one instead of setting it on the component. Returning false leaves a half-filled plan, which
    // the caller must discard.
    Preparer preparer(*this);
    for (const PendingFields& p : pending_) {
      ScenePlan::FieldsStep& planned = plan_->fields.emplace_back();
      PreparedComponent at;
      // The plan refers to a component by its node's index and its position on that node, as
      // pointers from this build mean nothing in the next one.
      if (!PrepareComponentPosition(p.component, preparer, at) || at.node == kNoNode) return false;
      planned.node = at.node;
      planned.component = at.position;
      where_ = p.where;
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const PathStep step(where_, it.key());
        const FieldInfo* field = p.type->FindField(it.key());
        // A single field without a prepare function is enough to give up the plan for the whole
        // scene.
        if (!field || !field->prepare) return false;
        std::unique_ptr<const PreparedField> prepared = field->prepare(it.value(), preparer, where_);
        if (!prepared || preparer.failed) return false;
        planned.fields.push_back(std::move(prepared));
      }
    }
    return true;
  }

  Engine& engine_;
  const Record& record_;
  ComponentRegistry& registry_;
  std::string label_;
  // The JSON path of the value being read ("roots[0].children[2].image").
  std::string where_;
  // Owns the trees until Build hands them over; FindNode searches here in the meantime.
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<PendingFields> pending_;
  size_t errors_ = 0;  // lines written
  ScenePlan* plan_;    // the plan being written down, or null
  bool planned_ = false;
  std::unordered_map<const Node*, size_t> planIndex_;  // a built node's place in the plan
};

}  // namespace

// Uses the record's "name" when it is a string that is not empty, else the file name without its
// last extension: "scenes/Menu.json" gives "Menu".
std::string SceneNameOf(const Record& record) {
  if (record.json.is_object()) {
    const auto name = record.json.find("name");
    if (name != record.json.end() && name->is_string() && !name->get_ref<const std::string&>().empty())
      return name->get<std::string>();
  }
  const std::filesystem::path path = record.path.empty() ? record.file : std::filesystem::path(record.path);
  return path.stem().string();
}

// Builds without a plan. On failure the roots `out` held before are cleared, but its name is left
// alone.
bool BuildSceneFromRecord(Engine& engine, const Record& record, Scene& out, ComponentRegistry& registry) {
  SceneBuilder builder(engine, record, registry);
  if (builder.Build(out)) return true;
  out.roots.clear();
  return false;
}

namespace {

// On failure writes the error, empties the scene's roots and returns the empty handle, which
// callers must test.
RecordHandle LoadSceneRecord(Engine& engine, const std::string& path, Scene& out) {
  RecordHandle record = engine.resources().LoadRecord(path);
  if (!record) {
    debug::LogError(fmt::format("Scene \"{}\": the file cannot be read", path));
    out.roots.clear();
  }
  return record;
}

}  // namespace

bool BuildSceneFromFile(Engine& engine, const std::string& path, Scene& out, ComponentRegistry& registry) {
  // Held for the whole call because the builder keeps a reference to the record.
  const RecordHandle record = LoadSceneRecord(engine, path, out);
  return record && BuildSceneFromRecord(engine, *record, out, registry);
}

bool BuildSceneFromFile(Engine& engine, const std::string& path, Scene& out, SceneRecordBuilder& builder) {
  const RecordHandle record = LoadSceneRecord(engine, path, out);
  // Passes the handle itself, not the record, so the builder can tell whether it is the one it saw
  // last time.
  return record && builder.Build(engine, record, out);
}

// --- SceneRecordBuilder ------------------------------------------------------------

SceneRecordBuilder::SceneRecordBuilder(ComponentRegistry& registry) : registry_(registry) {}
SceneRecordBuilder::~SceneRecordBuilder() = default;

// For an unchanged record the first build records a plan and later ones run it. If no complete
// plan comes out, or a run fails, slowOnly_ sends later builds through the JSON until the record
// or the registry revision changes.
bool SceneRecordBuilder::Build(Engine& engine, const RecordHandle& record, Scene& out) {
  if (!record) {
    out.roots.clear();
    return false;
  }
  // Compares handles, not contents. A new handle or a new registry revision drops the plan and
  // also clears slowOnly_, so planning gets another try.
  if (record != record_ || registry_.revision() != revision_) {
    record_ = record;
    revision_ = registry_.revision();
    plan_.reset();
    slowOnly_ = false;
  } else if (plan_) {
    if (RunScenePlan(*plan_, engine, registry_, out)) return true;
    // Something the plan took as read has changed (a picture gone, say): the
    // slow build writes what a build writes, now and from now on.
    plan_.reset();
    slowOnly_ = true;
  }
  // Replaces out.roots on success and clears it on failure, so roots left by an unfinished plan
  // run do not remain.
  if (slowOnly_) return BuildSceneFromRecord(engine, *record, out, registry_);

  // Kept local until it is known to be complete, so plan_ does not hold a partial plan.
  auto plan = std::make_unique<ScenePlan>();
  SceneBuilder builder(engine, *record, registry_, plan.get());
  if (!builder.Build(out)) {
    out.roots.clear();
    // The next build of this record then goes straight to the plain path and writes its error
    // lines again.
    slowOnly_ = true;
    return false;
  }
  // A build that logged errors still gives a usable scene but no plan, so later builds read the
  // JSON and log the same errors.
  if (builder.planned())
    plan_ = std::move(plan);
  else
    slowOnly_ = true;
  return true;
}

}  // namespace trovik
