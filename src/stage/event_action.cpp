// Dispatch of one event step to the effect of its kind.
#include "stage/event_resource_container.h"

#include "play/level_manager.h"
#include "stage/event_effects.h"

namespace TrovikEditor {

// Picks the effect from _event and hands it only what it works on: the stage's objects, the level
// manager, the delay or the queue. The branch kinds can reallocate the queue while their search
// still reads this step's names, so the step must not be an element of eventResourceContainers
// during the call.
void EventResourceContainer::Action(LevelManager& levelManager, float& delay,
                                    std::vector<EventResourceContainer>& eventResourceContainers) const {
  namespace fx = EventEffects;
  const auto& objects = levelManager.Objects();
  using E = TrovikEvent;
  // A new kind needs a case here as well as its slots in the constructor; without a case it falls
  // to default and does nothing.
  switch (_event) {
    case E::オブジェクト生成: fx::Spawn(*this, objects); break;
    case E::オブジェクト移動: fx::Translate(*this, objects); break;
    case E::オブジェクト削除: fx::Destroy(*this, objects); break;
    case E::アイテム取得: fx::GetItem(*this, levelManager); break;
    case E::アイテム合成: fx::Combine(*this, levelManager); break;
    case E::アイテム削除: fx::ItemDestroy(*this, levelManager); break;
    case E::ゲームクリア: fx::GameClear(*this, levelManager); break;
    case E::ゲームオーバー: fx::GameOver(*this, levelManager); break;
    case E::イベント遅延: fx::Delay(*this, delay); break;
    case E::ステート変更: fx::PhaseChange(*this, objects); break;
    case E::音再生: fx::PlaySound(*this, levelManager); break;
    case E::フェードイン: fx::FadeIn(*this, levelManager); break;
    case E::フェードアウト: fx::FadeOut(*this, levelManager); break;
    // Hiding and showing the player take no parameters, so they call the level manager directly
    // with no slots to check.
    case E::主人公非表示: levelManager.HidePlayer(); break;
    case E::主人公表示: levelManager.ViewPlayer(); break;
    case E::レイヤ変更: fx::ChangeLayer(*this, levelManager, objects); break;
    case E::オブジェクト反転: fx::InversionObject(*this, objects); break;
    case E::オブジェクト回転: fx::RotateObject(*this, objects); break;
    case E::ステージ変更: fx::ChangeStage(*this, levelManager); break;
    // The item and object branches run the same test: whether a shown node of the given name
    // exists.
    case E::アイテム分岐: fx::BranchItem(*this, objects, eventResourceContainers); break;
    case E::オブジェクト分岐: fx::BranchObject(*this, objects, eventResourceContainers); break;
    case E::ステート分岐: fx::BranchState(*this, objects, eventResourceContainers); break;
    case E::プレイヤー分岐: fx::BranchPlayer(*this, levelManager, objects, eventResourceContainers); break;
    case E::主人公ステート変更: fx::ChangePlayerState(*this, levelManager); break;
    case E::画面固定: levelManager.AncharStage(); break;
    case E::MAX:
    default:
      break;
  }
}

}  // namespace TrovikEditor
