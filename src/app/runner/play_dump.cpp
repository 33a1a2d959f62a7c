// The play members of `dump`: the stage hand-over, and in the Game scene the
// stage (objects, items, protagonist, flags) and its interface (windows, fade,
// pan buttons, panels, labels). Outside the Game scene the Game-scene members
// are null, so every dump has the same members.
#include "app/runner/runner_session.h"
#include "engine/node.h"
#include "play/level_manager.h"
#include "stage/item_object.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace trovik::runner {

namespace {

using Json = RunnerSession::StateJson;
using TrovikEditor::LevelManager;

Json SpritePath(const Node& node) {
  if (!node.image() || !node.image()->sprite) return nullptr;
  return node.image()->sprite->path;
}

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
  j["layer"] = o.ObjectData()._layer;
  j["sprite"] = SpritePath(n);
  Json children = Json::array();
  for (const auto& c : o.ChildObjects())
    if (const auto* child = c.get()) children.push_back(ObjectJson(*child));
  j["children"] = std::move(children);
  return j;
}

void StageMembers(Json& j) {
  LevelManager* lm = LevelManager::Instance();
  j["levelNumber"] = LevelManager::LevelNumber;
  j["connectLevelNumber"] = LevelManager::connectLevelNumber;
  if (!lm) {
    for (const char* key : {"stageNumber", "connectStage", "busy", "gameStart", "gameEnd", "stageX", "objects",
                            "items", "player"})
      j[key] = nullptr;
    return;
  }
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

}  // namespace

void AddPlayDumpSections(RunnerSession& session) {
  session.AddDumpSection([](RunnerSession&, Json& j) { StageMembers(j); });
}

}  // namespace trovik::runner
