/*
 * Exercises a typed key-value store kept in a JSON settings file, and the function that replaces a
 * whole file atomically. What was persisted is checked by building a second store on the same
 * path, since only a fresh object shows what reached the disk. Error lines in the shared log are
 * part of the checked behaviour, so the fixture clears that log before each test. The file-write
 * tests compare the bytes and the directory listing, which would reveal a leftover temporary file.
 */
#include "engine/settings_store.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik {
namespace {

namespace fs = std::filesystem;
using test::ErrorLines;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Shared by two suites through the aliases below, which only give the tests different suite names.
// The path members are initialised in declaration order, so dir_ has to stay above base_, and
// base_ above file_.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Get().Clear(); }

  // Binary mode keeps newlines and zero bytes as they are. A file that cannot be opened reads as
  // an empty string, so an empty result alone does not show that the file exists.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& file, const std::string& content) {
    // An ofstream creates a file but not its directories. The stream below is a temporary that
    // closes at the end of its statement, so the content is written out before Write returns.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  std::vector<std::string> DirectoryEntries(const fs::path& directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes the result comparable with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir dir_;
  fs::path base_ = dir_.path();
  fs::path file_ = base_ / "data" / "settings.json";
};

using SettingsStoreTest = SettingsTest;
using SettingsAtomicFileTest = SettingsTest;

TEST_F(SettingsStoreTest, ValuesAndTheirTypesSurviveASaveAndReload) {
  {
    SettingsStore store(file_);
    store.SetInt("ClearedStage", 12);
    store.SetInt("Min", std::numeric_limits<int>::min());
    store.SetInt("Max", std::numeric_limits<int>::max());
    // 0.1 has no exact binary form, so the exact comparison after the reload fails if the file
    // keeps too few digits.
    store.SetFloat("TotalRevenue", 0.1f);
    store.SetFloat("Whole", 3.f);  // must come back a float, not an int
    // JSON numbers cannot express infinity or NaN, so these two need a form of their own in the
    // file.
    store.SetFloat("Infinite", -std::numeric_limits<float>::infinity());
    store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.SetString("Name", "say \"hi\"\n\xE3\x81\x82");
    store.SetString("Digits", "42");  // must come back a string, not an int
    store.SetString("Empty", "");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore reloaded(file_);
  EXPECT_EQ(reloaded.GetInt("ClearedStage"), 12);
  EXPECT_EQ(reloaded.GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(reloaded.GetInt("Max"), std::numeric_limits<int>::max());
  EXPECT_EQ(reloaded.GetFloat("TotalRevenue"), 0.1f);
  EXPECT_EQ(reloaded.GetFloat("Whole", -1.f), 3.f);
  // The -1 can only come from the default, so it shows that 3.0 was not read back as an int.
  EXPECT_EQ(reloaded.GetInt("Whole", -1), -1);
  EXPECT_EQ(reloaded.GetFloat("Infinite"), -std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("NotANumber")));
  EXPECT_EQ(reloaded.GetString("Name"), "say \"hi\"\n\xE3\x81\x82");
  EXPECT_EQ(reloaded.GetString("Digits"), "42");
  EXPECT_EQ(reloaded.GetInt("Digits", -1), -1);
  EXPECT_TRUE(reloaded.HasKey("Empty"));
  // The default differs from the stored value, which separates a stored empty string from a
  // missing key.
  EXPECT_EQ(reloaded.GetString("Empty", "default"), "");
  EXPECT_TRUE(ErrorLines().empty());
}

// The getters do not convert between types: 5 stored as an int is not 5.0 to GetFloat, which
// returns its fallback 9. Without an explicit fallback the result is 0, 0.0 or an empty string.
TEST_F(SettingsStoreTest, WrongTypeOrMissingKeyGivesTheDefault) {
  SettingsStore store(file_);
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetFloat("i", 9.f), 9.f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", 7), 7);
  EXPECT_EQ(store.GetString("f"), "");
  EXPECT_EQ(store.GetInt("s"), 0);
  EXPECT_EQ(store.GetFloat("s"), 0.f);
  EXPECT_EQ(store.GetInt("missing", 3), 3);
  EXPECT_FALSE(store.HasKey("missing"));

  // Setting a key with another type replaces it.
  store.SetString("i", "now a string");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now a string");
}

TEST_F(SettingsStoreTest, UnsavedChangesStayInMemory) {
  SettingsStore writer(file_);
  writer.SetInt("a", 1);
  // A second store sees what the file holds at this moment; the writer's value is not there until
  // Save.
  EXPECT_FALSE(SettingsStore(file_).HasKey("a"));
  ASSERT_TRUE(writer.Save());
  EXPECT_EQ(SettingsStore(file_).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, SaveWritesOnlyAfterAChange) {
  SettingsStore store(file_);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_)) << "nothing changed, nothing written";

  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(fs::exists(file_));

  // The file is removed behind the store's back: a save with no change does
  // not notice, setting the same value again is no change, a new value is.
  fs::remove(file_);
  ASSERT_TRUE(store.Save());
  // The value is still 1 and the deleted key was never there, so neither call may mark the store
  // as changed; the Save below succeeds without recreating the file.
  store.SetInt("a", 1);
  store.DeleteKey("never set");
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_));
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SettingsStore(file_).GetInt("a"), 2);
}

TEST_F(SettingsStoreTest, DeletionsArePersisted) {
  {
    SettingsStore store(file_);
    store.SetInt("keep", 1);
    store.SetInt("drop", 2);
    store.SetString("other", "x");
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(file_);
    store.DeleteKey("drop");
    EXPECT_FALSE(store.HasKey("drop"));
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(file_);
    EXPECT_TRUE(store.HasKey("keep"));
    EXPECT_TRUE(store.HasKey("other"));
    EXPECT_FALSE(store.HasKey("drop"));
    // DeleteAll clears the memory at once; the next store finds the keys gone only because of the
    // Save that follows.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("keep"));
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("keep"));
  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreWithoutALine) {
  SettingsStore store(base_ / "not" / "there" / "settings.json");
  EXPECT_FALSE(store.HasKey("a"));
  // Looks at lines of every level, not just errors: a missing file does not deserve even a
  // warning.
  EXPECT_TRUE(Log::Get().Lines().empty());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save()) << "creates the directory";
  EXPECT_EQ(SettingsStore(base_ / "not" / "there" / "settings.json").GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> corruptContents = {
      "{\"ints\": {\"a\": 1",                          // cut short
      "[1, 2]",                                        // not an object
      R"({"ints": {"a": 1.5}})",                       // float among ints
      R"({"ints": {"a": 99999999999}})",               // out of int range
      R"({"strings": {"a": 1}})",                      // int among strings
      R"({"ints": {"a": 1}, "strings": {"a": "x"}})",  // key twice
      R"({"prefs": {}})",                              // unknown section
      "",
  };
  // Each round overwrites the settings file that the round before saved, then lets a new store
  // reject it. The earlier .corrupt- files stay in the directory, so the number rises with the
  // round: n = 0 expects .corrupt-1 and n = 7 expects .corrupt-8.
  for (size_t n = 0; n < corruptContents.size(); ++n) {
    SCOPED_TRACE(corruptContents[n]);
    Log::Get().Clear();
    Write(file_, corruptContents[n]);

    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Settings file " + file_.string() + " is unusable ("));
    const fs::path aside = file_.string() + ".corrupt-" + std::to_string(n + 1);
    EXPECT_THAT(errors[0], HasSubstr("kept as " + aside.string()));
    EXPECT_EQ(Read(aside), corruptContents[n]) << "earlier corrupt files are not overwritten";
    // The bad file is moved, not copied, which frees its name for the next Save.
    EXPECT_FALSE(fs::exists(file_));

    store.SetInt("b", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(aside), corruptContents[n]);
  }
}

TEST_F(SettingsStoreTest, FailedSaveIsReportedAndKeepsTheChangesPending) {
  Write(base_ / "blocker", "a file where the directory should be");
  // A plain file stands where the parent directory is needed, so the save fails without relying on
  // permissions.
  SettingsStore store(base_ / "blocker" / "settings.json");
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Settings could not be saved to " + (base_ / "blocker" / "settings.json").string()));
  // A store that dropped its pending change after the failure would return true here, as Save does
  // when nothing changed.
  EXPECT_FALSE(store.Save()) << "still pending, so it tries again";
}

TEST_F(SettingsAtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  const fs::path target = base_ / "nested" / "dir" / "progress.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "first version, longer than the second", &error)) << error;
  EXPECT_EQ(Read(target), "first version, longer than the second");
  // The explicit length 14 (6 + 1 + 7) keeps the zero byte and what follows it; a plain literal
  // would end after "second".
  ASSERT_TRUE(WriteFileAtomically(target, std::string("second\0version", 14), &error)) << error;
  EXPECT_EQ(Read(target), std::string("second\0version", 14));
  ASSERT_TRUE(WriteFileAtomically(target, "", nullptr));
  EXPECT_EQ(Read(target), "");
  // Shows that the empty target does exist, which reading it cannot, and that three writes left no
  // other file.
  EXPECT_EQ(DirectoryEntries(target.parent_path()), std::vector<std::string>{"progress.json"});
}

TEST_F(SettingsAtomicFileTest, FailureKeepsTheTargetAndDescribesTheProblem) {
  // A directory cannot be replaced by a file: the rename fails after the
  // temporary file was written, which must then be removed again.
  const fs::path target = base_ / "progress.json";
  // The inner directory makes the target non-empty, and its survival is checked below.
  fs::create_directories(target / "inside");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "content", &error));
  EXPECT_THAT(error, HasSubstr(target.string()));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(DirectoryEntries(base_), std::vector<std::string>{"progress.json"});
  EXPECT_FALSE(WriteFileAtomically(target, "content", nullptr)) << "no error text requested";
}

}  // namespace
}  // namespace trovik
