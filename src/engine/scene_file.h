// Scene files: authored node trees with their components, fields and button
// bindings, built into a Scene.
//
// A scene file is a JSON record under a content root ("Scenes/Game.json"):
//
//   {
//     "name": "Game",
//     "roots": [
//       { "name": "Canvas", "sortOrder": 0,
//         "children": [
//           { "name": "Stage", "position": [360, 0], "size": [1440, 1280],
//             "image": { "sprite": "Stages/back.png", "color": [1, 1, 1, 1] } },
//           { "name": "Game",
//             "components": [
//               { "type": "LevelManager",
//                 "fields": { "moveX": 360, "_stage": "Canvas/Stage", "_uiHandler": "Canvas/UI" } } ] },
//           { "name": "Left", "position": [-300, 0], "size": [96, 96],
//             "image": { "sprite": "Ui/arrow.png", "nativeSize": true },
//             "components": [
//               { "type": "Button",
//                 "fields": { "onClick": [
//                   { "target": "Canvas/Game", "component": "LevelManager",
//                     "handler": "MoveStage", "arg": "L" } ] } } ] },
//           { "name": "Title", "anchorMin": [0, 1], "anchorMax": [1, 1],
//             "offsetMin": [0, -120], "offsetMax": [0, 0],
//             "text": { "text": "Stage 1", "font": "Fonts/main.ttf", "size": 48,
//                       "color": [0, 0, 0, 1], "alignment": "MiddleCenter" } } ] } ]
//   }
//
// Top level: "name" (the scene's name; default the file's stem) and "roots",
// an array of nodes. Anything else at the top level is unusable and the build
// fails.
//
// Node keys, all optional:
//   name             string, default "Node"; paths are made of names
//   active           bool, default true
//   sortOrder        int: drawing order of a root (canvas)
//   position, size   centre-anchored placement: the centre relative to the
//                    parent's centre ([x, y] or [x, y, z]) and the size [w, h]
//   anchorMin, anchorMax, offsetMin, offsetMax
//                    anchored placement: anchors in fractions of the parent
//                    ([0.5, 0.5] when left out), offsets of the lower-left and
//                    upper-right corners ([0, 0] when left out). The two
//                    placements are alternatives: a node giving keys of both is
//                    reported and placed by its anchors.
//                    Without either, a root covers the canvas (engine canvas
//                    size) and any other node is 100 x 100 at its parent's centre.
//   scale            [x, y] or [x, y, z], default [1, 1, 1]; a negative x mirrors
//   rotation         degrees counter-clockwise
//   image            { "sprite": path or null, "color": colour, "enabled": bool,
//                      "nativeSize": bool }. nativeSize sizes the node to the
//                    sprite's pixel size (point anchors only). A missing sprite
//                    is reported and the image kept without one.
//   text             { "text", "font": path, "size", "color", "alignment":
//                      "UpperLeft" ... "MiddleCenter" ... "LowerRight",
//                      "lineSpacing", "enabled" }
//   mask, showMaskGraphic   bool (defaults false, true)
//   acceptsPointer   bool. Default: true exactly when one of the node's
//                    components handles pointer events (a Button, a tappable
//                    game object); false otherwise.
//   components       [ { "type": registered name, "enabled": bool,
//                        "fields": { fieldName: value, ... } } ]
//   children         [ nodes ], drawn over their parent in order
//
// Field values follow the field's C++ type (field_codec.h). References name
// nodes by their path of names from a root of the same scene ("Canvas/Stage");
// a component reference names the node carrying the component, or is
// {"node": path, "component": "Type"}. null or "" is an empty reference.
// References may point forward: every node and component exists before any
// field is read. An action-list field (Button's "onClick") is an array of
// bindings { "target": node path, "component": registered type on that node,
// "handler": registered handler name, "arg": value }, where "arg" is left out
// for a handler without argument and must suit the handler's argument type
// otherwise (a node argument is a node path).
//
// Errors: every problem writes one error line naming the file and the JSON
// path of the offending value, e.g.
//   Scene "Scenes/Game.json": roots[0].children[1].components[0].fields._stage: no node "Canvas/Stagee"
// and the item is skipped (an unknown key, component type or field; a value of
// the wrong type; an unresolved reference; an unknown handler; a bad argument),
// so authors see every error of a file at once. Only an unreadable file or a
// wrong top-level shape makes the build fail.
//
// The build creates nodes detached from the engine and never wakes components:
// the engine attaches the roots, which runs Awake with every field already set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/component_registry.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace trovik {

class Engine;

// Builds a scene from a parsed scene record into `out` (name and roots; the
// build index is left alone). False when the record is unusable; `out.roots`
// is then empty.
bool BuildSceneFromRecord(Engine& engine, const Record& record, Scene& out,
                          ComponentRegistry& registry = ComponentRegistry::Global());

// Loads the record at a content path through the engine's resource store and
// builds it. False when the file cannot be read or parsed, or is unusable.
bool BuildSceneFromFile(Engine& engine, const std::string& path, Scene& out,
                        ComponentRegistry& registry = ComponentRegistry::Global());

struct ScenePlan;

// Builds one scene record again and again (the scene a stage checker replays
// thousands of times, the game's scenes as they are loaded anew), each build
// making the same tree BuildSceneFromRecord makes and writing the same lines.
// The first build of a record reads it as BuildSceneFromRecord does and, when
// it wrote no error line, keeps a plan of what it did (scene_plan.h); later
// builds of the same record run the plan instead of reading the JSON again.
// A record whose first build wrote an error line, or that the plan cannot
// represent, is built the slow way every time, and so is one whose plan met
// something a build would report (a picture gone from the store). Another
// record, or anything registered in the registry since, starts afresh.
class SceneRecordBuilder {
 public:
  explicit SceneRecordBuilder(ComponentRegistry& registry = ComponentRegistry::Global());
  ~SceneRecordBuilder();
  SceneRecordBuilder(const SceneRecordBuilder&) = delete;
  SceneRecordBuilder& operator=(const SceneRecordBuilder&) = delete;

  // As BuildSceneFromRecord.
  bool Build(Engine& engine, const RecordHandle& record, Scene& out);
  // Whether the next build of the record last built runs its plan.
  bool planned() const { return plan_ != nullptr; }

 private:
  ComponentRegistry& registry_;
  RecordHandle record_;  // kept, so that its identity stays its own
  std::uint64_t revision_ = 0;
  std::unique_ptr<const ScenePlan> plan_;
  bool slowOnly_ = false;
};

// BuildSceneFromFile through a builder kept for that file.
bool BuildSceneFromFile(Engine& engine, const std::string& path, Scene& out, SceneRecordBuilder& builder);

// The scene name a record declares, else the stem of its path ("Scenes/Title.json" -> "Title").
std::string SceneNameOf(const Record& record);

}  // namespace trovik
