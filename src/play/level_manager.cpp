// LevelManager: the start sequence, the stage choice and the interface
// helpers that event steps and HUD buttons call.
#include "play/level_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/mobile_ads_manager_adapter.h"
#include "play/stage_tracking.h"
#include "play/ui_handler.h"
#include "sdk/analytics_manager.h"
#include "shell/game_manager.h"
#include "shell/random_stage_manager.h"
#include "stage/item_object.h"
#include "stage/level_generater.h"
#include "stage/level_loader.h"
#include "stage/play_record.h"
#include "stage/player_object.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

using Veltmor::SDKManagement::Runtime::AnalyticsManager;

LevelManager* LevelManager::Instance() { return instance_.get(); }

PlayerObject* LevelManager::Player() const { return _player.get(); }

UIHandler* LevelManager::UiHandler() const { return _uiHandler.get(); }

// The manager that wakes last becomes the one Instance() returns; OnDestroy relies on this when
// one scene's manager replaces another's.
void LevelManager::Awake() { instance_ = ref<LevelManager>(); }

// The member-wise copy shares the alternation table through its shared_ptr, so counts changed
// later by the running stage would also change the saved copy. Giving the copy a new table with
// the present counts keeps the two apart.
std::unique_ptr<trovik::Component> LevelManager::CopyValues() const {
  auto copy = std::make_unique<LevelManager>(*this);
  copy->_pictureAlternations = std::make_shared<PictureAlternation>(*_pictureAlternations);
  return copy;
}

bool LevelManager::CopyValuesInto(trovik::Component& copy) const {
  // Only an exact LevelManager is filled in; for any other type nothing is written and false tells
  // the caller so.
  if (typeid(copy) != typeid(LevelManager)) return false;
  auto& into = static_cast<LevelManager&>(copy);
  // The copy keeps a table of its own (see CopyValues), now with our counts.
  std::shared_ptr<PictureAlternation> table = into._pictureAlternations;
  // This assignment also replaces the target's table pointer with ours, which is why that pointer
  // was saved beforehand and is put back at the end. Without that, both would count in one table.
  into = *this;
  if (table)
    *table = *_pictureAlternations;
  else
    table = std::make_shared<PictureAlternation>(*_pictureAlternations);
  into._pictureAlternations = std::move(table);
  return true;
}

// The stage objects already built hold this manager's table, so the pointer must survive the
// assignment and only the counts inside it are replaced. Swapping the pointer would leave those
// objects counting in a table the manager no longer reads. The cast is unchecked: the argument
// must be a LevelManager.
void LevelManager::TakeValues(const trovik::Component& copy) {
  const auto& from = static_cast<const LevelManager&>(copy);
  const std::shared_ptr<PictureAlternation> table = _pictureAlternations;
  *this = from;
  _pictureAlternations = table;
  *table = *from._pictureAlternations;
}

void LevelManager::OnDestroy() {
  // Clears the static reference only if it still names this manager, so a late teardown cannot
  // wipe out a newer manager that has already run Awake.
  if (instance_.get() == this) instance_.reset();
}

// --- start sequence ----------------------------------------------------------------

void LevelManager::Start() {
  // Comes before the stage is loaded, so it is reached even when Start ends early for lack of a
  // record.
  SubscribeRevenueOnce();
  trovik::debug::Log("Startcalled");
  LoadLevelData();
  if (!_levelData) return;  // nothing to play: the reason is in the log

  // Shared by every build of this record: play never writes into it.
  _runtimeLevelData = PlayRecordOf(_levelData);
  const auto self = ref<LevelManager>();
  const trovik::Color color = _runtimeLevelData->_stageColor;
  if (trovik::Node* stage = _stage.get()) {
    LevelGenerater::GenerateBackGround(*_runtimeLevelData, *stage);
    // This shared_ptr points at the object list but shares ownership of the whole play record, so
    // whoever keeps it keeps the record alive without copying the list.
    LevelGenerater::GenerateObjects(
        std::shared_ptr<const std::vector<StageObjectData>>(_runtimeLevelData, &_runtimeLevelData->_stageObjects),
        _objects, *stage, self, color);
  } else {
    trovik::debug::LogError("LevelManager: no stage root (_stage) is set; the stage's objects are not built");
  }
  if (trovik::Node* canvas = _uiCanvas.get())
    LevelGenerater::GeneratePlayer(_runtimeLevelData, *canvas, _player);
  else
    trovik::debug::LogError("LevelManager: no UI layer (_uiCanvas) is set; the protagonist is not built");
  if (trovik::Node* bar = _itemBar.get())
    LevelGenerater::GenerateItems(*_runtimeLevelData, _items, *bar, self);
  else
    trovik::debug::LogError("LevelManager: no item bar (_itemBar) is set; the stage's items are not built");

  ReportStageStart();
  MobileAdsManagerAdapter::ShowBanner();
  if (GameManager* gm = GameManager::Instance(); gm && !gm->GetSaveData().IsTutorialWatch()) ViewTutorial1();
  if (UIHandler* ui = _uiHandler.get()) {
    ui->ResizeUI();
    ui->Localize(*_levelData);
  }
  // Needs the nodes built above, and runs before the start list so that its first steps already
  // see the final draw order.
  SortObjects(_objects);
  // The flag is set by the end callback rather than here because the list may still be running
  // when this call returns. Until then GetItem stays silent.
  OnPlayEventFlow(_runtimeLevelData->_startEventContainers, [this] { _isGameStart = true; });
  trovik::debug::Log(std::to_string(_levelData->_stageNumber));
}

// In random mode the event is named after the saved random count, for example "RandomStage_7", or
// "RandomStage_0" without a game manager; otherwise the record's stage number is sent.
void LevelManager::ReportStageStart() {
  const RandomStageManager* random = RandomStageManager::Instance();
  if (random && random->IsRandomModeActive()) {
    GameManager* gm = GameManager::Instance();
    const int count = gm ? gm->GetSaveData().Random() : 0;
    AnalyticsManager::StartEvent(fmt::format("RandomStage_{}", count));
  } else {
    AnalyticsManager::StartEvent(StageNumber());
  }
}

// A waiting connected stage wins over LevelNumber. The early returns below leave _levelData empty,
// which Start takes as the signal to stop.
void LevelManager::LoadLevelData() {
  if (_nextLevelData) {
    _levelData = std::move(_nextLevelData);  // leaves the hand-over empty: taken once
    _isConnectStage = true;
    return;
  }
  if (LevelNumber == -1) {
    trovik::debug::Log("ステージが設定されていません。");
    return;
  }
  const GameManager* gm = GameManager::Instance();
  const int count = gm ? gm->GetGameData().levelCount() : 0;
  if (LevelNumber == 0 && count == 0) {
    trovik::debug::Log("ステージ何もありません");
    return;
  }
  _levelData = LevelLoader::Load(LevelNumber);
}

// --- stage predicates --------------------------------------------------------------

int LevelManager::StageNumber() const { return _levelData ? _levelData->_stageNumber : 0; }

bool LevelManager::IsFirstSTage() const { return StageNumber() == 1; }
// Without the record check, a milestone set to 0 would match the 0 that StageNumber() gives when
// nothing is loaded.
bool LevelManager::Is30Stage() const { return _levelData && StageNumber() == Data().endingStage; }
bool LevelManager::Is72Stage() const { return _levelData && StageNumber() == Data().ending2Stage; }
bool LevelManager::IsFinalEndingStage() const {
  // A finalEndingStage of 0 means there is no such stage.
  return _levelData && Data().finalEndingStage != 0 && StageNumber() == Data().finalEndingStage;
}

const GameData& LevelManager::Data() {
  // Static, so the returned reference stays valid after the call when there is no game manager.
  static const GameData defaults;
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->GetGameData() : defaults;
}

bool LevelManager::IsLastStage() const {
  const GameManager* gm = GameManager::Instance();
  // Compares the record's own stage number with the count, not the zero-based LevelNumber: with 80
  // stages, number 80 is the last.
  return gm && StageNumber() == gm->GetGameData().levelCount();
}

// --- interface helpers ---------------------------------------------------------------

void LevelManager::GetItem(const trovik::SpriteHandle& sprite) {
  // Items gained by the start list show no window.
  if (!_isGameStart) return;
  if (UIHandler* ui = _uiHandler.get()) ui->GetItem(sprite);
}

// Unlike GetItem, this is not held back during the start list.
void LevelManager::GetCombineItem(const trovik::SpriteHandle& sprite) {
  if (UIHandler* ui = _uiHandler.get()) ui->GetCombineItem(sprite);
}

void LevelManager::CloseWindow() {
  if (UIHandler* ui = _uiHandler.get()) ui->CloseWindow();
}

void LevelManager::AncharStage() {
  if (UIHandler* ui = _uiHandler.get()) ui->AncharStage();
}

void LevelManager::FadeIn(float time) {
  if (UIHandler* ui = _uiHandler.get()) StartRoutine(ui->FadeIn(time));
}

void LevelManager::FadeOut(float time) {
  if (UIHandler* ui = _uiHandler.get()) StartRoutine(ui->FadeOut(time));
}

void LevelManager::ViewPlayer() {
  if (PlayerObject* player = _player.get()) player->node().SetActive(true);
}

void LevelManager::HidePlayer() {
  if (PlayerObject* player = _player.get()) player->node().SetActive(false);
}

void LevelManager::ViewTutorial1() {
  if (UIHandler* ui = _uiHandler.get()) ui->ViewTutorial1(_tutorial1Canvas.get());
}

void LevelManager::ViewTutorial2() {
  UIHandler* ui = _uiHandler.get();
  if (!ui) return;
  // The first item in authored order, or null when there are no items or its object is gone; the
  // handler is then called with a null node.
  ItemObject* first = _items.empty() ? nullptr : _items.front().get();
  ui->ViewTutorial2(_tutorial2Canvas.get(), first ? &first->node() : nullptr);
}

void LevelManager::ChangeUIActive(trovik::Ref<trovik::Node> node) {
  // Requests made while an event list runs are dropped, not queued.
  if (_isPlayingEvent) return;
  if (UIHandler* ui = _uiHandler.get()) ui->ActiveChangeObject(node.get());
}

std::string LevelManager::TrackingSuffix() const {
  std::string suffix = StageTrackingNumber(StageNumber());
  // A connected stage adds its place in the chain, so the second one ends in "_2" and is told
  // apart in the reports.
  if (_isConnectStage) suffix += fmt::format("_{}", connectLevelNumber);
  return suffix;
}

void LevelManager::TrackingHint() { AnalyticsManager::DesignEvent("ViewHint:Stage" + TrackingSuffix()); }

void LevelManager::TrackingAnswer() { AnalyticsManager::DesignEvent("ViewAnswer:Stage" + TrackingSuffix()); }

// --- layer sort ----------------------------------------------------------------------

void LevelManager::SortObjects(const std::vector<trovik::Ref<StageObject>>& sortTargetList) {
  std::vector<StageObject*> order;
  order.reserve(sortTargetList.size());
  for (const auto& ref : sortTargetList)
    if (StageObject* o = ref.get()) order.push_back(o);
  // Larger layer values go first, so the smallest ends up drawn in front; equal
  // layers keep their authored order.
  std::stable_sort(order.begin(), order.end(), [](const StageObject* a, const StageObject* b) {
    // Layers 1, 3, 2 come out as 3, 2, 1. The comparison must stay strict, since std::stable_sort
    // requires that equal elements compare false both ways.
    return a->Layer() > b->Layer();
  });
  // Each parent's children are reordered once (moving them one by one costs
  // the number of siblings each time).
  std::vector<trovik::Node*> nodes;
  std::vector<trovik::Node*> parents;
  for (StageObject* o : order)
    if (trovik::Node* p = o->node().parent(); p && std::find(parents.begin(), parents.end(), p) == parents.end())
      parents.push_back(p);
  // The objects may sit under different parents, so each parent gets its own list. Walking the
  // sorted order again for each one keeps the layer order within it.
  for (trovik::Node* parent : parents) {
    nodes.clear();
    for (StageObject* o : order)
      if (o->node().parent() == parent) nodes.push_back(&o->node());
    parent->MoveChildrenToEnd(nodes);
  }
  // Children are sorted as a separate group for each object, so layers are compared only within
  // one list, never between a child and its parent's siblings. An empty child list ends the
  // recursion.
  for (const auto& ref : sortTargetList)
    if (StageObject* o = ref.get()) SortObjects(o->ChildObjects());
}

}  // namespace TrovikEditor
