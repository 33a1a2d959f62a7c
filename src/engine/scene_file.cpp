#include "engine/scene_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace trovik {

using nlohmann::json;

namespace {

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

// Built for every key read, so plainly rather than through a format.
std::string Join(const std::string& where, std::string_view key) {
  if (where.empty()) return std::string(key);
  std::string joined;
  joined.reserve(where.size() + 1 + key.size());
  joined.append(where).append(1, '.').append(key);
  return joined;
}

std::string Indexed(const std::string& where, std::string_view list, size_t index) {
  return fmt::format("{}[{}]", Join(where, list), index);
}

// Builds one scene record: nodes and components first, then every field, so
// that references may point at nodes and components authored later.
class SceneBuilder final : public FieldContext {
 public:
  SceneBuilder(Engine& engine, const Record& record, ComponentRegistry& registry)
      : engine_(engine), record_(record), registry_(registry),
        label_(record.path.empty() ? record.file.string() : record.path) {}

  bool Build(Scene& out) {
    const json& top = record_.json;
    if (!top.is_object()) {
      Error("", ExpectedMessage("a scene object ({\"name\", \"roots\"})", top));
      return false;
    }
    const auto roots = top.find("roots");
    if (roots == top.end()) {
      Error("", "missing \"roots\"");
      return false;
    }
    if (!roots->is_array()) {
      Error("roots", ExpectedMessage("an array of nodes", *roots));
      return false;
    }
    CheckKeys(top, {"name", "roots"}, "");
    if (const auto name = top.find("name"); name != top.end() && !name->is_string())
      Error("name", ExpectedMessage("string", *name));

    for (size_t i = 0; i < roots->size(); ++i) {
      const json& j = (*roots)[i];
      std::string where = Indexed("", "roots", i);
      if (!IsNodeObject(j, where)) continue;
      auto root = std::make_unique<Node>(ReadName(j, where));
      BuildNode(*root, j, where, true);
      roots_.push_back(std::move(root));
    }
    for (const PendingFields& p : pending_) ReadFields(p);

    out.name = SceneNameOf(record_);
    out.roots = std::move(roots_);
    return true;
  }

  // --- FieldContext ---------------------------------------------------------------

  Node* FindNode(std::string_view path) override {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return nullptr;  // "Canvas/"
    for (const auto& root : roots_) {
      if (root->name() != head) continue;
      if (rest.empty()) return root.get();
      if (Node* found = root->FindPath(rest)) return found;
    }
    return nullptr;
  }

  ResourceStore& resources() override { return engine_.resources(); }
  const ComponentRegistry& registry() const override { return registry_; }

  void Error(const std::string& where, std::string_view message) override {
    if (where.empty())
      debug::LogError(fmt::format("Scene \"{}\": {}", label_, message));
    else
      debug::LogError(fmt::format("Scene \"{}\": {}: {}", label_, where, message));
  }

 private:
  struct PendingFields {
    Component* component;
    const ComponentType* type;
    const json* fields;
    std::string where;
  };

  // Reads `key` when present; true when it was there and valid.
  template <class T>
  bool ReadKey(const json& object, std::string_view key, T& out, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    return FieldCodec<T>::Read(*it, out, *this, Join(where, key));
  }

  void CheckKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    for (const auto& [key, value] : object.items())
      if (std::find(known.begin(), known.end(), key) == known.end()) Error(Join(where, key), "unknown key");
  }

  bool IsNodeObject(const json& j, const std::string& where) {
    if (j.is_object()) return true;
    Error(where, ExpectedMessage("a node (an object)", j));
    return false;
  }

  std::string ReadName(const json& j, const std::string& where) {
    std::string name = "Node";
    ReadKey(j, "name", name, where);
    return name;
  }

  // `where` is the node's JSON path; the children's paths are built on the end
  // of the same string and taken off again, so a deep tree keeps one path, not
  // one per level.
  void BuildNode(Node& node, const json& j, std::string& where, bool isRoot) {
    CheckKeys(j,
              {"name", "active", "sortOrder", "position", "size", "anchorMin", "anchorMax", "offsetMin", "offsetMax",
               "scale", "rotation", "image", "text", "mask", "showMaskGraphic", "acceptsPointer", "components",
               "children"},
              where);
    bool active = true;
    if (ReadKey(j, "active", active, where)) node.SetActive(active);
    int sortOrder = 0;
    if (ReadKey(j, "sortOrder", sortOrder, where)) node.setSortOrder(sortOrder);

    ReadPlacement(node, j, where, isRoot);
    Vec3 scale{1, 1, 1};
    if (ReadKey(j, "scale", scale, where)) {
      if (j["scale"].size() == 2) scale.z = 1;
      node.setLocalScale(scale);
    }
    float rotation = 0;
    if (ReadKey(j, "rotation", rotation, where)) node.setRotation(rotation);

    ReadImage(node, j, where);
    ReadText(node, j, where);
    bool flag = false;
    if (ReadKey(j, "mask", flag, where)) node.setMask(flag);
    if (ReadKey(j, "showMaskGraphic", flag, where)) node.setShowMaskGraphic(flag);

    ReadComponents(node, j, where);
    const bool handlesPointer = std::any_of(node.components().begin(), node.components().end(),
                                            [](const auto& c) { return c->pointerEvents() != 0; });
    node.setAcceptsPointer(handlesPointer);
    if (ReadKey(j, "acceptsPointer", flag, where)) node.setAcceptsPointer(flag);

    const auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
      Error(Join(where, "children"), ExpectedMessage("an array of nodes", *children));
      return;
    }
    const size_t length = where.size();
    for (size_t i = 0; i < children->size(); ++i) {
      const json& c = (*children)[i];
      where += fmt::format("{}children[{}]", length == 0 ? "" : ".", i);
      if (IsNodeObject(c, where)) BuildNode(node.AddChild(ReadName(c, where)), c, where, false);
      where.resize(length);
    }
  }

  void ReadPlacement(Node& node, const json& j, const std::string& where, bool isRoot) {
    const bool anchored = j.contains("anchorMin") || j.contains("anchorMax") || j.contains("offsetMin") ||
                          j.contains("offsetMax");
    const bool centred = j.contains("position") || j.contains("size");
    if (anchored) {
      if (centred)
        Error(where,
              "\"position\"/\"size\" and \"anchorMin\"/\"anchorMax\"/\"offsetMin\"/\"offsetMax\" are alternatives; "
              "placing the node by its anchors");
      Vec2 anchorMin{0.5f, 0.5f};
      Vec2 anchorMax{0.5f, 0.5f};
      Vec2 offsetMin{0, 0};
      Vec2 offsetMax{0, 0};
      ReadKey(j, "anchorMin", anchorMin, where);
      ReadKey(j, "anchorMax", anchorMax, where);
      ReadKey(j, "offsetMin", offsetMin, where);
      ReadKey(j, "offsetMax", offsetMax, where);
      node.setAnchors(anchorMin, anchorMax);
      node.setOffsets(offsetMin, offsetMax);
      return;
    }
    Vec2 size = isRoot ? engine_.canvasSize() : node.size();
    ReadKey(j, "size", size, where);
    node.setOffsets(size * -0.5f, size * 0.5f);
    Vec3 position{};
    if (ReadKey(j, "position", position, where)) node.setLocalPosition(position);
  }

  void ReadImage(Node& node, const json& j, const std::string& where) {
    const auto it = j.find("image");
    if (it == j.end() || it->is_null()) return;
    const std::string w = Join(where, "image");
    if (!it->is_object()) {
      Error(w, ExpectedMessage("an image object", *it));
      return;
    }
    CheckKeys(*it, {"sprite", "color", "enabled", "nativeSize"}, w);
    Image& image = node.EnsureImage();
    ReadKey(*it, "sprite", image.sprite, w);  // a missing sprite leaves a plain-colour image
    ReadKey(*it, "color", image.color, w);
    ReadKey(*it, "enabled", image.enabled, w);
    bool nativeSize = false;
    if (ReadKey(*it, "nativeSize", nativeSize, w) && nativeSize && image.sprite) {
      if (node.anchorMin() != node.anchorMax())
        Error(Join(w, "nativeSize"), "needs a node anchored at a point (anchorMin equal to anchorMax)");
      else
        node.setSize({static_cast<float>(image.sprite->width), static_cast<float>(image.sprite->height)});
    }
  }

  void ReadText(Node& node, const json& j, const std::string& where) {
    const auto it = j.find("text");
    if (it == j.end() || it->is_null()) return;
    const std::string w = Join(where, "text");
    if (!it->is_object()) {
      Error(w, ExpectedMessage("a text object", *it));
      return;
    }
    CheckKeys(*it, {"text", "font", "size", "color", "alignment", "lineSpacing", "enabled"}, w);
    TextLabel& text = node.EnsureText();
    ReadKey(*it, "text", text.text, w);
    ReadKey(*it, "font", text.font, w);
    ReadKey(*it, "size", text.fontSize, w);
    ReadKey(*it, "color", text.color, w);
    ReadKey(*it, "lineSpacing", text.lineSpacing, w);
    ReadKey(*it, "enabled", text.enabled, w);
    std::string alignment;
    if (ReadKey(*it, "alignment", alignment, w)) {
      const auto found = std::find_if(kAlignments.begin(), kAlignments.end(),
                                      [&](const auto& a) { return a.first == alignment; });
      if (found != kAlignments.end())
        text.alignment = found->second;
      else
        Error(Join(w, "alignment"), fmt::format("unknown alignment \"{}\"", alignment));
    }
  }

  void ReadComponents(Node& node, const json& j, const std::string& where) {
    const auto list = j.find("components");
    if (list == j.end()) return;
    if (!list->is_array()) {
      Error(Join(where, "components"), ExpectedMessage("an array of components", *list));
      return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const json& c = (*list)[i];
      const std::string w = Indexed(where, "components", i);
      if (!c.is_object()) {
        Error(w, ExpectedMessage("a component (an object)", c));
        continue;
      }
      CheckKeys(c, {"type", "enabled", "fields"}, w);
      if (!c.contains("type")) {
        Error(w, "missing \"type\"");
        continue;
      }
      std::string typeName;
      if (!ReadKey(c, "type", typeName, w)) continue;
      const ComponentType* type = registry_.FindType(typeName);
      if (!type) {
        Error(Join(w, "type"), fmt::format("unknown component type \"{}\"", typeName));
        continue;
      }
      std::unique_ptr<Component> component = type->create();
      bool enabled = true;
      if (ReadKey(c, "enabled", enabled, w)) component->setEnabled(enabled);
      Component& added = node.AddComponent(std::move(component));
      const auto fields = c.find("fields");
      if (fields == c.end()) continue;
      if (!fields->is_object())
        Error(Join(w, "fields"), ExpectedMessage("an object of field values", *fields));
      else
        pending_.push_back({&added, type, &*fields, Join(w, "fields")});
    }
  }

  void ReadFields(const PendingFields& p) {
    for (const auto& [key, value] : p.fields->items()) {
      const std::string w = Join(p.where, key);
      const FieldInfo* field = p.type->FindField(key);
      if (!field) {
        Error(w, fmt::format("{} has no field \"{}\"", p.type->name, key));
        continue;
      }
      field->read(*p.component, value, *this, w);
    }
  }

  Engine& engine_;
  const Record& record_;
  ComponentRegistry& registry_;
  std::string label_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<PendingFields> pending_;
};

}  // namespace

std::string SceneNameOf(const Record& record) {
  if (record.json.is_object()) {
    const auto name = record.json.find("name");
    if (name != record.json.end() && name->is_string() && !name->get_ref<const std::string&>().empty())
      return name->get<std::string>();
  }
  const std::filesystem::path path = record.path.empty() ? record.file : std::filesystem::path(record.path);
  return path.stem().string();
}

bool BuildSceneFromRecord(Engine& engine, const Record& record, Scene& out, ComponentRegistry& registry) {
  SceneBuilder builder(engine, record, registry);
  if (builder.Build(out)) return true;
  out.roots.clear();
  return false;
}

bool BuildSceneFromFile(Engine& engine, const std::string& path, Scene& out, ComponentRegistry& registry) {
  const RecordHandle record = engine.resources().LoadRecord(path);
  if (!record) {
    debug::LogError(fmt::format("Scene \"{}\": the file cannot be read", path));
    out.roots.clear();
    return false;
  }
  return BuildSceneFromRecord(engine, *record, out, registry);
}

}  // namespace trovik
