// The progress record and its one-line file format.
#include <gtest/gtest.h>

#include "shell/save_data.h"

namespace TrovikEditor {
namespace {

// The defaults of a new record except for _isFirstTime. Order and spacing count, because the test
// compares the whole string.
constexpr const char* kFirstLaunchFile =
    "{\"_isFirstTime\":false,\"_isOpeningWatch\":false,\"_isEndingWatch\":false,\"_isEndingWatch2\":false,"
    "\"_isLastStageWatch\":false,\"_isLastStageWatch2\":false,\"_isTutorialWatch\":false,\"_isSoundEnabled\":true,"
    "\"_isQuellinConnect\":false,\"_progress\":0,\"_random\":0}";

TEST(SaveData, WritesTheElevenMembersInOrderOnOneLine) {
  SaveData d;
  // A new record starts with the first-time flag set, so it is cleared here to match the expected
  // text.
  d.IsFirstTime(false);
  EXPECT_EQ(d.ToJson(), kFirstLaunchFile);
}

// The ordinary setter keeps the larger value: after 12, setting 3 leaves 12. Replaying an early
// stage therefore cannot lower progress, while the debug setter writes 3 as given.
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
  // Starting from 9 shows that Clear puts the counter at 1 and does not add to it, which would
  // give 10.
  d.Random(9);
  d.Clear();
  EXPECT_TRUE(d.IsFirstTime());
  EXPECT_FALSE(d.IsQuellinConnect());
  EXPECT_EQ(d.Progress(), 0);
  EXPECT_EQ(d.Random(), 1);
  // A cleared record is not equal to a new one: the counter is 1 after Clear and 0 in a fresh
  // SaveData.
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
  // The record is compared as a value and then again as text. The values set above differ from the
  // defaults, so a member lost on the way would show, and -5 checks that the sign survives.
  auto back = SaveData::FromJson(d.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
  EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(SaveData, ReadsPartialFilesAndRefusesNonObjects) {
  // Unknown members such as "extra" are skipped without refusing the file, and spaces after colons
  // and commas are accepted.
  auto partial = SaveData::FromJson(R"({"_progress": 5, "_isSoundEnabled": false, "extra": 1})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Progress(), 5);
  EXPECT_FALSE(partial->IsSoundEnabled());
  EXPECT_TRUE(partial->IsFirstTime());  // a missing member keeps its default
  std::string why;
  EXPECT_FALSE(SaveData::FromJson("{\"_progress\":", &why));
  EXPECT_FALSE(why.empty());
  // The reason pointer may be left out. An array is valid JSON but not a record, so it is refused
  // just as broken or empty text is.
  EXPECT_FALSE(SaveData::FromJson("[1,2]"));
  EXPECT_FALSE(SaveData::FromJson(""));
}

// A member of the wrong type is not quietly read as its default (the next save
// would write that default over the player's progress): the file is refused,
// and the loader keeps it aside.
struct MistypedMember {
  const char* name;
  const char* text;
  const char* why;
};

void PrintTo(const MistypedMember& m, std::ostream* os) { *os << m.name; }

class SaveDataMistyped : public ::testing::TestWithParam<MistypedMember> {};

// The reason is compared in full, so the member name, the quoted value and the expected type are
// all part of what callers get.
TEST_P(SaveDataMistyped, RefusesTheFileAndNamesTheMember) {
  std::string why;
  EXPECT_FALSE(SaveData::FromJson(GetParam().text, &why));
  EXPECT_EQ(why, GetParam().why);
}

// The number cases sit just outside the limits: -2147483649 is one below the smallest 32-bit
// integer. 18446744073709551615 is the largest unsigned 64-bit value and must be quoted with its
// own digits, not wrapped to a negative number. The object case shows a long value cut to 37
// characters plus three dots, 40 in all.
INSTANTIATE_TEST_SUITE_P(
    Members, SaveDataMistyped,
    ::testing::Values(
        MistypedMember{"ProgressAsString", R"({"_progress":"12"})", R"(member "_progress" is "12", not a 32-bit integer)"},
        MistypedMember{"ProgressFraction", R"({"_progress":12.5})", R"(member "_progress" is 12.5, not a 32-bit integer)"},
        MistypedMember{"ProgressBeyond32Bits", R"({"_progress":9999999999})",
                       R"(member "_progress" is 9999999999, not a 32-bit integer)"},
        MistypedMember{"ProgressBeyond64Bits", R"({"_progress":18446744073709551615})",
                       R"(member "_progress" is 18446744073709551615, not a 32-bit integer)"},
        MistypedMember{"RandomBelow32Bits", R"({"_random":-2147483649})",
                       R"(member "_random" is -2147483649, not a 32-bit integer)"},
        MistypedMember{"RandomNull", R"({"_random":null})", R"(member "_random" is null, not a 32-bit integer)"},
        MistypedMember{"FlagAsNumber", R"({"_isQuellinConnect":1})",
                       R"(member "_isQuellinConnect" is 1, not true or false)"},
        MistypedMember{"FlagAsString", R"({"_isSoundEnabled":"no"})",
                       R"(member "_isSoundEnabled" is "no", not true or false)"},
        MistypedMember{"FlagAsObject", R"({"_isFirstTime":{"a":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]}})",
                       R"(member "_isFirstTime" is {"a":[1,2,3,4,5,6,7,8,9,10,11,12,13,1..., not true or false)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What counts is whether the value is whole, not how it is written: 12.0 reads as 12 and 1e2 as
// 100, while 12.5 is refused above. Both ends of the 32-bit range are still accepted.
TEST(SaveData, WholeFloatsAndTheEdgesOf32BitsAreRead) {
  auto d = SaveData::FromJson(R"({"_progress":12.0,"_random":-2147483648})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Progress(), 12);
  EXPECT_EQ(d->Random(), -2147483648);
  d = SaveData::FromJson(R"({"_progress":2147483647,"_random":1e2})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Progress(), 2147483647);
  EXPECT_EQ(d->Random(), 100);
}

}  // namespace
}  // namespace TrovikEditor
