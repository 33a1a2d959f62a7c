#include "stage/event_menus.h"

namespace TrovikEditor {

namespace {

using E = TrovikEvent;

// Shared by both menus, in this order, at their head.
EventMenu Operations() {
  return {
      {"オブジェクト操作/オブジェクト生成", E::オブジェクト生成},
      {"オブジェクト操作/オブジェクト移動", E::オブジェクト移動},
      {"オブジェクト操作/オブジェクト回転", E::オブジェクト回転},
      {"オブジェクト操作/オブジェクト削除", E::オブジェクト削除},
      {"オブジェクト操作/オブジェクト反転", E::オブジェクト反転},
      {"オブジェクト操作/ステート変更", E::ステート変更},
      {"オブジェクト操作/レイヤー変更", E::レイヤ変更},
      {"アイテム操作/アイテム取得", E::アイテム取得},
      {"アイテム操作/アイテム合成", E::アイテム合成},
      {"アイテム操作/アイテム削除", E::アイテム削除},
  };
}

// Only in the object menu, between the operations and the tail.
EventMenu BranchesAndEnds() {
  return {
      {"条件分岐/アイテム", E::アイテム分岐},
      {"条件分岐/オブジェクト", E::オブジェクト分岐},
      {"条件分岐/ステート", E::ステート分岐},
      {"条件分岐/プレイヤー", E::プレイヤー分岐},
      {"ゲーム終了/ゲームクリア", E::ゲームクリア},
      {"ゲーム終了/ゲームオーバー", E::ゲームオーバー},
  };
}

// Shared by both menus, at their end.
EventMenu Tail() {
  return {
      {"イベント遅延", E::イベント遅延},
      {"音再生", E::音再生},
      {"フェード/フェードイン", E::フェードイン},
      {"フェード/フェードアウト", E::フェードアウト},
      {"主人公/非表示", E::主人公非表示},
      {"主人公/表示", E::主人公表示},
      {"主人公/ステート変更", E::主人公ステート変更},
      {"ステージ変更", E::ステージ変更},
      {"画面固定", E::画面固定},
  };
}

EventMenu Join(std::initializer_list<EventMenu> parts) {
  EventMenu out;
  for (const EventMenu& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

const EventMenu& StartEventMenuDictionary() {
  static const EventMenu menu = Join({Operations(), Tail()});
  return menu;
}

const EventMenu& EventMenuDictionary() {
  static const EventMenu menu = Join({Operations(), BranchesAndEnds(), Tail()});
  return menu;
}

}  // namespace TrovikEditor
