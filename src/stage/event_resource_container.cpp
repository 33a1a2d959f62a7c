/*
 * Gives a newly authored step the slots its kind reads, filled with defaults, so that its effect
 * finds each slot it looks up.
 */
#include "stage/event_resource_container.h"

namespace TrovikEditor {

EventResourceContainer::EventResourceContainer(TrovikEvent eventResource) : _event(eventResource) {
  using E = TrovikEvent;
  switch (eventResource) {
    case E::オブジェクト生成:
    case E::オブジェクト削除:
    case E::アイテム取得:
    case E::アイテム削除:
    case E::オブジェクト反転:
    case E::ステージ変更:
      _stringResources = {""};
      break;
    case E::オブジェクト移動:
      _stringResources = {""};
      _vectorResources = {trovik::Vec2{0, 0}};
      _floatResources = {0};
      _intResources = {1};  // linear
      break;
    case E::アイテム合成:
      _stringResources = {"", "", ""};  // the result and two ingredients
      break;
    case E::ゲームクリア:
    case E::ゲームオーバー:
      _spriteResources = {trovik::SpriteHandle{}};
      break;
    case E::イベント遅延:
    case E::フェードイン:
    case E::フェードアウト:
      _floatResources = {0};
      break;
    case E::ステート変更:
    case E::レイヤ変更:
      _stringResources = {""};
      _intResources = {0};
      break;
    case E::音再生:
      _clipResources = {trovik::AudioClipHandle{}};
      break;
    case E::オブジェクト回転:
      _stringResources = {""};
      _floatResources = {0, 0};  // angle, duration
      break;
    case E::アイテム分岐:
    case E::オブジェクト分岐:
      // The owner's name, then the name of the node the branch looks for.
      _stringResources = {"", ""};
      // Owner state, list when true, list when false. All start at 0, so both outcomes pick the
      // same list until the indexes are edited.
      _intResources = {0, 0, 0};
      break;
    case E::ステート分岐:
      _stringResources = {"", ""};
      // The fourth number is the state that the tested object must be in.
      _intResources = {0, 0, 0, 0};
      break;
    case E::プレイヤー分岐:
      // One name is enough, the owner's, since the player comes from the level manager.
      _stringResources = {""};
      _intResources = {0, 0, 0, 0};
      break;
    case E::主人公ステート変更:
      _intResources = {0};
      break;
    case E::主人公非表示:
    case E::主人公表示:
    case E::画面固定:
    case E::MAX:
    default:
      break;
  }
}

}  // namespace TrovikEditor
