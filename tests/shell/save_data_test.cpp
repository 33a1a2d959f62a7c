// The progress record and its one-line file format.
#include <gtest/gtest.h>

#include "shell/save_data.h"

namespace TrovikEditor {
namespace {

constexpr const char* kFirstLaunchFile =
    "{\"_isFirstTime\":false,\"_isOpeningWatch\":false,\"_isEndingWatch\":false,\"_isEndingWatch2\":false,"
    "\"_isLastStageWatch\":false,\"_isLastStageWatch2\":false,\"_isTutorialWatch\":false,\"_isSoundEnabled\":true,"
    "\"_isQuellinConnect\":false,\"_progress\":0,\"_random\":0}";

TEST(SaveData, WritesTheElevenMembersInOrderOnOneLine) {
  SaveData d;
  d.IsFirstTime(false);
  EXPECT_EQ(d.ToJson(), kFirstLaunchFile);
}

TEST(SaveData, ProgressNeverGoesDownExceptThroughTheDebugSetter) {
  SaveData d;
  d.Progress(12);
  d.Progress(3);
  EXPECT_EQ(d.Progress(), 12);
  d.SetProgressDebug(3);
  EXPECT_EQ(d.Progress(), 3);
}

TEST(SaveData, ClearRestartsTheRandomCounterAtOne) {
  SaveData d;
  d.IsFirstTime(false);
  d.IsQuellinConnect(true);
  d.Progress(40);
  d.Random(9);
  d.Clear();
  EXPECT_TRUE(d.IsFirstTime());
  EXPECT_FALSE(d.IsQuellinConnect());
  EXPECT_EQ(d.Progress(), 0);
  EXPECT_EQ(d.Random(), 1);
  EXPECT_EQ(SaveData{}.Random(), 0);
}

TEST(SaveData, RoundTripsEveryMember) {
  SaveData d;
  d.IsFirstTime(false);
  d.IsOpeningWatch(true);
  d.IsEndingWatch2(true);
  d.IsLastLevelWatch(true);
  d.IsTutorialWatch(true);
  d.IsSoundEnabled(false);
  d.Progress(71);
  d.Random(-5);
  auto back = SaveData::FromJson(d.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
  EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(SaveData, ReadsPartialFilesAndRefusesNonObjects) {
  auto partial = SaveData::FromJson(R"({"_progress": 5, "_isSoundEnabled": "no", "extra": 1})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Progress(), 5);
  EXPECT_TRUE(partial->IsSoundEnabled());  // a mistyped member keeps its default
  EXPECT_TRUE(partial->IsFirstTime());
  std::string why;
  EXPECT_FALSE(SaveData::FromJson("{\"_progress\":", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(SaveData::FromJson("[1,2]"));
  EXPECT_FALSE(SaveData::FromJson(""));
  // Outside the 32-bit range: the member is ignored rather than wrapped.
  EXPECT_EQ(SaveData::FromJson(R"({"_progress": 9999999999})")->Progress(), 0);
}

}  // namespace
}  // namespace TrovikEditor
