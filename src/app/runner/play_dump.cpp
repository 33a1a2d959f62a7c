// The play members of `dump`: the stage hand-over, and in the Game scene the
// stage (objects, items, protagonist, flags) and its interface (windows, fade,
// pan buttons, panels, labels). Outside the Game scene the Game-scene members
// are null, so every dump has the same members.
#include <string_view>

#include "app/runner/runner_session.h"
#include "engine/component_registry.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "play/ui_handler.h"
#include "stage/item_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace trovik::runner {

namespace {

using Json = RunnerSession::StateJson;
using TrovikEditor::LevelManager;

// A node without an image and an image without a sprite both give null, so a dump doesn't tell the
// two apart.
Json SpritePath(const Node& node) {
  if (!node.image() || !node.image()->sprite) return nullptr;
  return node.image()->sprite->path;
}

// Recurses through the child objects, so the output nests as deep as they do. "visible" is the
// node's own switch: a child of a hidden object can still read true. Positions are local as well,
// not canvas points.
Json ObjectJson(const TrovikEditor::StageObject& o) {
  const Node& n = o.node();
  Json j = Json::object();
  j["name"] = n.name();
  j["visible"] = n.activeSelf();
  j["state"] = o.State();
  j["x"] = n.localPosition().x;
  j["y"] = n.localPosition().y;
  j["width"] = n.width();
  j["height"] = n.height();
  j["scaleX"] = n.localScale().x;
  j["rotation"] = n.rotation();
  j["layer"] = o.Layer();
  j["sprite"] = SpritePath(n);
  Json children = Json::array();
  for (const auto& c : o.ChildObjects())
    if (const auto* child = c.get()) children.push_back(ObjectJson(*child));
  j["children"] = std::move(children);
  return j;
}

void StageMembers(Json& j) {
  LevelManager* lm = LevelManager::Instance();
  // These two are static, so they are written before the instance is looked at and have values in
  // every scene.
  j["levelNumber"] = LevelManager::LevelNumber;
  j["connectLevelNumber"] = LevelManager::connectLevelNumber;
  if (!lm) {
    // Has to list exactly the members written further down. A member added there but not here
    // would be absent, rather than null, when no stage exists.
    for (const char* key : {"stageNumber", "connectStage", "busy", "gameStart", "gameEnd", "stageX", "objects",
                            "items", "player"})
      j[key] = nullptr;
    return;
  }
  // The record can be missing while the manager exists; then only stageNumber is null and the rest
  // is still filled.
  const auto* record = lm->GetLevelData();
  j["stageNumber"] = record ? Json(record->_stageNumber) : Json(nullptr);
  j["connectStage"] = lm->IsConnectStage();
  j["busy"] = lm->IsPlayingEvent();
  j["gameStart"] = lm->IsGameStart();
  j["gameEnd"] = lm->IsGameEnd();
  const Node* stage = lm->StageRoot();
  j["stageX"] = stage ? Json(stage->localPosition().x) : Json(nullptr);
  Json objects = Json::array();
  for (const auto& ref : lm->Objects())
    if (const auto* o = ref.get()) objects.push_back(ObjectJson(*o));
  j["objects"] = std::move(objects);
  Json items = Json::array();
  for (const auto& ref : lm->Items()) {
    const auto* item = ref.get();
    if (!item) continue;
    // Items that are not held are listed too, with "held" false, so the array shows all the
    // stage's items and not just the player's.
    items.push_back({{"name", item->node().name()},
                     {"held", item->node().activeSelf()},
                     {"x", item->node().localPosition().x}});
  }
  j["items"] = std::move(items);
  if (const TrovikEditor::PlayerObject* p = lm->Player()) {
    const Node& n = p->node();
    j["player"] = {{"visible", n.activeSelf()},
                   {"state", p->State()},
                   {"sprite", SpritePath(n)},
                   {"x", n.localPosition().x},
                   {"y", n.localPosition().y}};
  } else {
    j["player"] = nullptr;
  }
}

// An unset reference counts as not shown, so these members are false rather than null. Parents are
// not considered.
bool Shown(const Ref<Node>& node) { return node && node->activeSelf(); }

Json NodeName(const Node* node) { return node ? Json(node->name()) : Json(nullptr); }

void InterfaceMembers(Json& j) {
  LevelManager* lm = LevelManager::Instance();
  // Folds two cases into one: no level manager, and a manager without an interface handler. The
  // key list below must match the members written after it.
  TrovikEditor::UIHandler* ui = lm ? lm->UiHandler() : nullptr;
  if (!ui) {
    for (const char* key : {"activeWindow", "queuedWindows", "fadeAlpha", "panButtons", "reviewPanel", "tutorial1",
                            "tutorial2"})
      j[key] = nullptr;
    return;
  }
  j["activeWindow"] = NodeName(ui->ActiveWindow());
  Json queued = Json::array();
  // Unlike the objects, an empty entry stays in as null, which keeps the length and order of the
  // queue.
  for (const auto& w : ui->QueuedWindows()) queued.push_back(NodeName(w.get()));
  j["queuedWindows"] = std::move(queued);
  const Node* fade = ui->_fadePanel.get();
  j["fadeAlpha"] = fade && fade->image() ? Json(fade->image()->color.a) : Json(nullptr);
  j["panButtons"] = {{"L", Shown(ui->_LMoveButton)}, {"R", Shown(ui->_RMoveButton)}};
  j["reviewPanel"] = Shown(ui->_reviewPanel);
  j["tutorial1"] = Shown(lm->_tutorial1Canvas);
  j["tutorial2"] = Shown(lm->_tutorial2Canvas);
}

// The scene controllers whose labels and pictures a dump lists, by the name
// of the field that holds each node.
constexpr std::string_view kControllers[] = {"UIHandler", "LoadSceneManager", "LoadScreen", "TitleSceneManager"};

bool IsController(std::string_view type) {
  for (auto c : kControllers)
    if (c == type) return true;
  return false;
}

// A node of the active scene by its path from a root ("Canvas/UI/LevelText").
Node* ScenePath(Engine& e, const std::string& path) {
  // For "Canvas/UI/LevelText" the head is "Canvas" and FindPath gets "UI/LevelText". Without a
  // slash the head is the whole text and the root itself is the answer. Roots may share a name, so
  // a failed search goes on to the next one.
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const auto& root : e.activeScene().roots) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root.get();
    if (Node* n = root->FindPath(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void CollectLabels(Engine& e, const Node& node, Json& texts, Json& images) {
  const auto& registry = ComponentRegistry::Global();
  for (const auto& c : node.components()) {
    const ComponentType* type = registry.TypeOf(*c);
    if (!type || !IsController(type->name)) continue;
    for (const auto& field : type->fields) {
      // The field is read through its serialised form, in which a node reference is a path string.
      // Other strings take the same route and drop out when no node lies at that path.
      const nlohmann::json value = field.write(*c);
      if (!value.is_string()) continue;
      const Node* target = ScenePath(e, value.get<std::string>());
      if (!target) continue;
      // The key is the field name alone and both objects are shared by the whole walk, so if two
      // controllers have a field of the same name, the one visited later wins. A parent comes
      // before its children. A node with both a text and an image appears in both objects.
      if (target->text()) texts[field.name] = target->text()->text;
      if (target->image())
        images[field.name] = target->image()->sprite ? Json(target->image()->sprite->path) : Json(nullptr);
    }
  }
  for (const auto& child : node.children()) CollectLabels(e, *child, texts, images);
}

void LabelMembers(Engine& e, Json& j) {
  Json texts = Json::object();
  Json images = Json::object();
  // Searches every root whatever the scene is; without a controller both members are empty
  // objects, not null.
  for (const auto& root : e.activeScene().roots) CollectLabels(e, *root, texts, images);
  j["texts"] = std::move(texts);
  j["images"] = std::move(images);
}

}  // namespace

void AddPlayDumpSections(RunnerSession& session) {
  session.AddDumpSection([](RunnerSession&, Json& j) {
    StageMembers(j);
    InterfaceMembers(j);
  });
  // Kept apart from the section above because it needs the session's engine, while those members
  // come from the level manager.
  session.AddDumpSection([](RunnerSession& s, Json& j) { LabelMembers(s.engine(), j); });
}

}  // namespace trovik::runner
