// The kinds of event steps and their member-name table.
//
// The numeric values are what stage content stores; the Japanese member names
// are the vocabulary of the authoring tool, and the stage builder recognises
// the branch kinds by the text "分岐" in their name.
#pragma once

#include <cstdint>
#include <string_view>

namespace TrovikEditor {

enum class TrovikEvent : int {
  オブジェクト生成 = 0,    // spawn object (show it)
  オブジェクト移動 = 1,    // move object
  オブジェクト削除 = 2,    // delete object (hide it)
  アイテム取得 = 3,        // get item
  アイテム合成 = 4,        // combine items
  アイテム削除 = 5,        // delete item
  ゲームクリア = 6,        // stage cleared
  ゲームオーバー = 7,      // stage failed
  イベント遅延 = 8,        // delay the following steps
  ステート変更 = 9,        // change object state
  音再生 = 10,             // play a sound
  フェードイン = 11,       // fade in
  フェードアウト = 12,     // fade out
  主人公非表示 = 13,       // hide the protagonist
  主人公表示 = 14,         // show the protagonist
  レイヤ変更 = 15,         // change object layer
  オブジェクト反転 = 16,   // mirror object
  オブジェクト回転 = 17,   // rotate object
  ステージ変更 = 18,       // change to a connected stage
  アイテム分岐 = 19,       // branch on an item
  オブジェクト分岐 = 20,   // branch on an object
  ステート分岐 = 21,       // branch on an object's state
  プレイヤー分岐 = 22,     // branch on the protagonist's state
  主人公ステート変更 = 23, // change the protagonist's state
  画面固定 = 24,           // lock the screen (no more panning)
  MAX = 25,                // count of kinds; never a step kind
};

// The member name of a kind ("オブジェクト移動", "MAX"); empty for a value that
// is no member.
std::string_view TrovikEventName(TrovikEvent kind);

// Whether a stored number is a member of TrovikEvent (0 to 25; MAX included).
bool IsTrovikEventValue(std::int64_t value);

// Whether the kind's member name contains "分岐": the four branch kinds.
bool IsBranchKind(TrovikEvent kind);

}  // namespace TrovikEditor
