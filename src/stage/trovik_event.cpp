/*
 * Maps stored step numbers to member names and tells branch kinds by searching those names, so the
 * order of the table must follow the enum values.
 */
#include "stage/trovik_event.h"

#include <array>

namespace TrovikEditor {

namespace {

// MAX is 25, which makes 26 entries with its own name included. A shorter list would still compile
// and leave empty names at the end.
constexpr int kKindCount = static_cast<int>(TrovikEvent::MAX) + 1;

// Indexed by value.
constexpr std::array<std::string_view, kKindCount> kNames = {
    "オブジェクト生成", "オブジェクト移動", "オブジェクト削除", "アイテム取得",
    "アイテム合成",     "アイテム削除",     "ゲームクリア",     "ゲームオーバー",
    "イベント遅延",     "ステート変更",     "音再生",           "フェードイン",
    "フェードアウト",   "主人公非表示",     "主人公表示",       "レイヤ変更",
    "オブジェクト反転", "オブジェクト回転", "ステージ変更",     "アイテム分岐",
    "オブジェクト分岐", "ステート分岐",     "プレイヤー分岐",   "主人公ステート変更",
    "画面固定",         "MAX",
};

}  // namespace

bool IsTrovikEventValue(std::int64_t value) { return value >= 0 && value < kKindCount; }

std::string_view TrovikEventName(TrovikEvent kind) {
  const auto value = static_cast<std::int64_t>(kind);
  return IsTrovikEventValue(value) ? kNames[static_cast<size_t>(value)] : std::string_view{};
}

bool IsBranchKind(TrovikEvent kind) {
  return TrovikEventName(kind).find("分岐") != std::string_view::npos;
}

}  // namespace TrovikEditor
