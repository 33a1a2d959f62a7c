// The stage controller of the Game scene: picks the stage record, has it built,
// runs its start list, gates and runs event lists, lays out the item bar,
// resolves item drops, pans the stage and handles the end of a stage and the
// navigation that follows. Every stage, retry and connected stage is a fresh
// load of the Game scene; the static hand-over fields carry what the next
// Game scene needs.
//
// The implementation is split by job:
//   level_manager.cpp            start sequence, stage choice, interface helpers
//   level_manager_events.cpp     the gate, the capacity rule and the run routine
//   level_manager_items.cpp      drops and the per-frame item-bar layout
//   level_manager_panning.cpp    pan buttons, pan end and screen-move lists
//   level_manager_end.cpp        clear, fail, retry, exit, next and connected stages, revenue
//   level_manager_registration.cpp  authored fields and button handlers
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "stage/event_resource_container.h"
#include "stage/item_clamper.h"
#include "stage/level_data.h"
#include "stage/picture_alternation.h"

namespace trovik {
class ComponentRegistry;
}

namespace Veltmor::SDKManagement::Runtime {
struct AdInfo;
}

namespace TrovikEditor {

class UIHandler;
class GameData;
class StageObject;
class ItemObject;
class PlayerObject;

class LevelManager : public trovik::Component {
 public:
  // --- hand-over between Game scenes (static) --------------------------------
  // Zero-based index of the stage to play in GameData::levelDatas; -1 until a
  // screen chooses one.
  static inline int LevelNumber = -1;
  // Position inside a chain of connected stages: 1 on the chain's first stage.
  static inline int connectLevelNumber = 1;
  // A connected stage waiting for the next Game scene; taken once.
  static inline std::shared_ptr<const LevelData> _nextLevelData;
  // Whether the ad-revenue listeners have been registered in this process.
  static inline bool _isAtcived = false;

  // Stage number whose first clear opens the review panel, and the first stage
  // index + 1 from which the gated interstitial requests run.
  static constexpr int _reviewStage = 1;
  static constexpr int _interStage = 1;

  // --- authored in the Game scene --------------------------------------------
  trovik::Ref<trovik::Node> _itemBar;   // parent of the item icons
  trovik::Ref<trovik::Node> _uiCanvas;  // parent of the protagonist
  trovik::Ref<trovik::Node> _stage;     // stage root: background and objects; the node that pans
  trovik::Ref<trovik::Node> _tutorial1Canvas;
  trovik::Ref<trovik::Node> _tutorial2Canvas;
  trovik::Ref<UIHandler> _uiHandler;
  float _stageMoveTime = 0.3f;  // seconds a pan takes

  // The live stage controller, or null when no Game scene is running.
  static LevelManager* Instance();

  // --- read access (event steps, runner dump, tests) ---------------------------
  const std::vector<trovik::Ref<StageObject>>& Objects() const { return _objects; }
  const std::vector<trovik::Ref<ItemObject>>& Items() const { return _items; }
  PlayerObject* Player() const;
  UIHandler* UiHandler() const;
  void SetUiHandler(trovik::Ref<UIHandler> handler) { _uiHandler = std::move(handler); }
  trovik::Node* StageRoot() const { return _stage.get(); }
  bool IsPlayingEvent() const { return _isPlayingEvent; }
  bool IsGameStart() const { return _isGameStart; }
  bool IsGameEnd() const { return _isGameEnd; }
  bool IsConnectStage() const { return _isConnectStage; }
  // The authored record being played (null when none was chosen), and the
  // play record the stage was built from (play_record.h; never written).
  const LevelData* GetLevelData() const { return _levelData.get(); }
  const LevelData* RuntimeLevelData() const { return _runtimeLevelData.get(); }
  // The alternation counts of every stage object built for this manager.
  const std::shared_ptr<PictureAlternation>& PictureAlternations() const { return _pictureAlternations; }

  // A copy's values hold a copy of the alternation table (the objects share
  // this manager's); taking values back puts the counts into that table.
  std::unique_ptr<trovik::Component> CopyValues() const override;
  void TakeValues(const trovik::Component& copy) override;
  bool CopyValuesInto(trovik::Component& copy) const override;

  // Stage predicates on the record's stage number. The milestone stages are
  // the game data's (30 and 72 unless it names others).
  bool IsFirstSTage() const;
  bool Is30Stage() const;   // its clear plays Ending
  bool Is72Stage() const;   // its clear plays Ending2
  bool IsFinalEndingStage() const;  // its clear plays the final ending
  bool IsLastStage() const;

  // --- engine hooks -----------------------------------------------------------
  void Awake() override;
  void Start() override;  // the start sequence
  void Update(float deltaTime) override;  // picture alternation and item-bar layout
  void OnDestroy() override;

  // --- start sequence and interface helpers ----------------------------------------
  void LoadLevelData();
  void GetItem(const trovik::SpriteHandle& sprite);
  void GetCombineItem(const trovik::SpriteHandle& sprite);
  void CloseWindow();
  void AncharStage();
  void FadeIn(float time);
  void FadeOut(float time);
  void ViewPlayer();
  void HidePlayer();
  void ViewTutorial1();
  void ViewTutorial2();
  void ChangeUIActive(trovik::Ref<trovik::Node> node);
  void TrackingHint();
  void TrackingAnswer();
  // Draw order of the given objects and, recursively, their children by layer.
  void SortObjects(const std::vector<trovik::Ref<StageObject>>& sortTargetList);

  // --- event runner -------------------------------------------------------------
  // Offers a list: refused silently while another runs, and with an error line
  // when the item bar is full and the list gets an item. The first steps run
  // inside this call.
  void OnPlayEventFlow(const std::vector<EventResourceContainer>& resourceContainers,
                       std::function<void()> eventEndCallBack = {});
  trovik::Routine CallEvent(std::function<void()> EndEvent, std::vector<EventResourceContainer> resourceContainers);
  // More steps than this in one run stop the run.
  static constexpr int kMaxStepsPerRun = 100;

  // --- items ----------------------------------------------------------------------
  // Offers a released item to everything under the pointer, front-most first.
  void UseItem(const StageItemData& stageItemData);

  // --- panning ------------------------------------------------------------------
  void MoveStage(const std::string& direction);
  void MoveStageEvent();

  // --- stage end and navigation ---------------------------------------------------
  void GameClear(const trovik::SpriteHandle& sprite);
  void ShowInterstitial();
  void GameOver(const trovik::SpriteHandle& sprite);
  void GameRetry();
  void GameExit();
  void NextStage();
  // False when the named record could not be loaded (the scene still reloads
  // and plays the stage at LevelNumber again).
  bool NextConnectStage(const std::string& nextDataPath);
  // Adds paid ad revenue to "TotalRevenue"; 0, -1 and negative amounts mean no revenue.
  static void SaveRevenue(const std::string& adUnitID, const Veltmor::SDKManagement::Runtime::AdInfo& adInfo);
  static constexpr const char* TotalRevenueKey = "TotalRevenue";

 private:
  void SubscribeRevenueOnce();
  void ReportStageStart();
  int StageNumber() const;
  // The running game's data, or one with the default cutscene points when
  // there is no game manager.
  static const GameData& Data();
  std::string TrackingSuffix() const;

  static inline trovik::Ref<LevelManager> instance_;

  std::shared_ptr<const LevelData> _levelData;      // the authored record
  std::shared_ptr<const LevelData> _runtimeLevelData;  // the play record the stage is built from
  trovik::Ref<PlayerObject> _player;
  std::vector<trovik::Ref<StageObject>> _objects;   // top level, authored order
  std::vector<trovik::Ref<ItemObject>> _items;      // authored order
  ItemClamper _itemClamper;
  // Shared with the stage objects, which may outlive this component when the
  // scene is torn down.
  std::shared_ptr<PictureAlternation> _pictureAlternations = std::make_shared<PictureAlternation>();
  bool _isGameStart = false;
  bool _isPlayingEvent = false;
  bool _isGameEnd = false;
  bool _isConnectStage = false;
};

// Registers LevelManager with its authored fields and button handlers.
void RegisterLevelManager(trovik::ComponentRegistry& registry);

}  // namespace TrovikEditor
