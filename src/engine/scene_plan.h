// A scene record's build plan: what a build of the record that wrote no error
// line did, kept so that later builds of the same record make the same tree
// without reading its JSON again.
//
// The plan lists the nodes in the order the build made them (depth first,
// children in order), each with its decoded keys and its components' types,
// then the fields of every component in the order the build set them, as
// values prepared by the registered fields (field_plan.h). Nodes, components
// and references are named by position in the plan. Pictures and fonts are
// asked of the resource store again on every run, as a build reads them, so
// a plan's run hands out the handles the store hands out and notices a file
// gone since.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/field_plan.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace trovik {

class Engine;

// A node's image and text as a plan holds them. Outside ScenePlan so that they
// are complete where the plan's optional members are declared: some compilers
// otherwise judge them not default-constructible.
struct ScenePlanImage {
  nlohmann::json sprite;  // as authored; null when left out
  std::optional<Color> color;
  std::optional<bool> enabled;
  bool nativeSize = false;
};
struct ScenePlanText {
  std::optional<std::string> text;
  nlohmann::json font;  // as authored; null when left out
  std::optional<float> size;
  std::optional<Color> color;
  std::optional<float> lineSpacing;
  std::optional<bool> enabled;
  std::optional<TextAlignment> alignment;
};

struct ScenePlan {
  using ImageStep = ScenePlanImage;
  using TextStep = ScenePlanText;
  struct ComponentStep {
    const ComponentType* type = nullptr;  // in the registry the plan was made with
    std::optional<bool> enabled;
  };
  struct NodeStep {
    std::string name;
    size_t parent = kNoNode;  // kNoNode: a root
    std::optional<bool> active;
    std::optional<int> sortOrder;
    // Anchored placement ...
    bool anchored = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    // ... or centred: size and position as authored
    std::optional<Vec2> size;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;  // z already filled in
    std::optional<float> rotation;
    std::optional<ImageStep> image;
    std::optional<TextStep> text;
    std::optional<bool> mask;
    std::optional<bool> showMaskGraphic;
    std::optional<bool> acceptsPointer;
    std::vector<ComponentStep> components;
  };
  struct FieldsStep {
    size_t node = 0;
    size_t component = 0;  // place among the node's components
    std::vector<std::unique_ptr<const PreparedField>> fields;
  };

  std::string sceneName;
  std::vector<NodeStep> nodes;
  std::vector<FieldsStep> fields;
};

// Makes the plan's tree into `out` (name and roots). False, leaving `out`
// alone, where a build of the record would write an error line (a picture
// gone from the store, say): the caller then builds the slow way.
bool RunScenePlan(const ScenePlan& plan, Engine& engine, ComponentRegistry& registry, Scene& out);

// A node of a scene by its path of names from one of its roots ("Canvas/Stage").
Node* FindScenePath(const std::vector<std::unique_ptr<Node>>& roots, std::string_view path);

}  // namespace trovik
