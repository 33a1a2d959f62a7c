// The cutscene members of `dump`: whether the skip button shows, and in a
// cutscene scene its timeline's progress, panels and panel labels; outside one they are null,
// so every dump has the same members. "saveWrites" counts the progress-file
// writes of this run.
#include "app/runner/runner_session.h"
#include "engine/component_registry.h"
#include "engine/node.h"
#include "engine/timeline_player.h"
#include "shell/animation_scene_manager.h"
#include "shell/ending_review_scene_manager.h"
#include "shell/ending_scene_manager3.h"
#include "shell/game_manager.h"

namespace trovik::runner {

namespace {

using Json = RunnerSession::StateJson;
using TrovikEditor::AnimationSceneManager;

// Null means the reference leads to no node, false that the node or one of its parents is
// inactive.
Json Shown(const Ref<Node>& ref) {
  const Node* n = ref.get();
  return n ? Json(n->activeInHierarchy()) : Json(nullptr);
}

// A missing node and a node without a text both give null, while an empty text stays an empty
// string.
Json Text(const Ref<Node>& ref) {
  const Node* n = ref.get();
  return n && n->text() ? Json(n->text()->text) : Json(nullptr);
}

// Finds the scene's cutscene controller and reports it in layers: what each controller has, then
// the timeline, then the members of the two special controllers.
void CutsceneMembers(RunnerSession& s, Json& j) {
  const auto* gm = TrovikEditor::GameManager::Instance();
  j["saveWrites"] = gm ? Json(gm->SaveWrites()) : Json(nullptr);
  AnimationSceneManager* controller = nullptr;
  // The assignment inside the condition keeps the first controller found. When no root has one,
  // the last assignment leaves the pointer null, which the check below relies on.
  for (const auto& root : s.engine().activeScene().roots)
    if ((controller = root->GetComponentInChildren<AnimationSceneManager>())) break;
  if (!controller) {
    j["skipButton"] = nullptr;
    j["cutscene"] = nullptr;
    return;
  }
  j["skipButton"] = Shown(controller->skipButton);
  Json c = Json::object();
  // Applying typeid to the object rather than the pointer gives its run-time type, so a derived
  // controller appears under its own registered name.
  c["controller"] = ComponentRegistry::Global().NameOf(typeid(*controller));
  // The timeline members are added only when a player sits on the controller's own node; its
  // children are not searched.
  if (const auto* player = controller->node().GetComponent<TimelinePlayer>()) {
    c["time"] = player->time();
    c["length"] = player->length();
    c["playing"] = player->isPlaying();
    c["stopped"] = player->hasStopped();
    c["volume"] = player->volume;
  }
  Json texts = Json::object();
  // The casts pick out the controllers with extra panels. For others "texts" stays an empty
  // object, though it is still written.
  if (const auto* review = dynamic_cast<const TrovikEditor::ReviewEndingSceneManager*>(controller)) {
    c["reviewPanel"] = Shown(review->reviewPanel);
    texts["reviewText"] = Text(review->reviewText);
    texts["reviewYesText"] = Text(review->reviewYesText);
    texts["reviewNoText"] = Text(review->reviewNoText);
  }
  if (const auto* final = dynamic_cast<const TrovikEditor::EndingSceneManager3*>(controller)) {
    c["appPanel"] = Shown(final->appPanel);
    texts["_toQuellinText"] = Text(final->_toQuellinText);
    texts["_lastReviewText"] = Text(final->_lastReviewText);
  }
  c["texts"] = std::move(texts);
  j["cutscene"] = std::move(c);
}

}  // namespace

void AddCutsceneDumpSections(RunnerSession& session) { session.AddDumpSection(CutsceneMembers); }

}  // namespace trovik::runner
