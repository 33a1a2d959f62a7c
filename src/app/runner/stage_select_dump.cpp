// The stage-select members of `dump`: the page counter (numbers and the text
// shown), the stage buttons with whether each is drawn unlocked, and whether
// the random button is shown. Outside the stage-select screen they are null,
// so every dump has the same members.
#include "app/runner/runner_session.h"
#include "engine/node.h"
#include "shell/stage_select_button.h"
#include "shell/stage_select_manager.h"

namespace trovik::runner {

namespace {

using Json = RunnerSession::StateJson;
using TrovikEditor::StageSelectButton;
using TrovikEditor::StageSelectManager;

StageSelectManager* FindManager(Engine& engine) {
  for (Node* root : engine.RootsInDrawOrder())
    if (auto* m = root->GetComponentInChildren<StageSelectManager>()) return m;
  return nullptr;
}

void StageSelectMembers(RunnerSession& session, Json& j) {
  StageSelectManager* m = FindManager(session.engine());
  if (!m) {
    for (const char* key : {"page", "maxPage", "pageText", "stageButtons", "randomButton"}) j[key] = nullptr;
    return;
  }
  j["page"] = m->currentPage();
  j["maxPage"] = m->maxPage();
  const Node* text = m->pageText.get();
  j["pageText"] = text && text->text() ? Json(text->text()->text) : Json(nullptr);
  Json buttons = Json::array();
  if (const Node* container = m->stageButtons.get()) {
    for (const auto& child : container->children())
      if (const auto* b = child->GetComponent<StageSelectButton>())
        buttons.push_back({{"index", b->index()}, {"unlocked", b->IsUnlocked()}});
  }
  j["stageButtons"] = std::move(buttons);
  const Node* random = m->randomButton.get();
  j["randomButton"] = random && random->activeSelf();
}

}  // namespace

void AddStageSelectDumpSections(RunnerSession& session) { session.AddDumpSection(StageSelectMembers); }

}  // namespace trovik::runner
