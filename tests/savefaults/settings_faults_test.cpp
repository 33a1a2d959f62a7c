// The settings file under the same faults as the progress file: a value of the
// wrong kind, stale temporary files, every kept-copy name taken.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/file_calls.h"
#include "engine/settings_store.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::savefaults {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// rather than throws.
std::string SettingsReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary destroyed at the end of its statement, so the text is flushed and
// closed before a store opens the file.
void SettingsWriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Log::Get() is shared by the whole process, so it is cleared before each test; otherwise the
// exact matches on error lines would also see those of earlier tests. file_ is built from dir_ and
// must stay declared after it.
class SettingsFaults : public ::testing::Test {
 protected:
  void SetUp() override { Log::Get().Clear(); }
  test::TempDir dir_;
  fs::path file_ = dir_.path() / "settings.json";
};

// A float beyond the float range was converted with undefined behaviour
// (read as infinity here); it is no value this store wrote.
TEST_F(SettingsFaults, FloatBeyondTheFloatRangeIsKeptAside) {
  // 1e300 is valid JSON and fits a double, but the largest float is about 3.4e38.
  const std::string text = R"({"floats": {"TotalRevenue": 1e300}})";
  SettingsWriteFile(file_, text);
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("TotalRevenue"));
  EXPECT_THAT(test::ErrorLines(), ElementsAre(HasSubstr("bad value for \"TotalRevenue\" in section \"floats\"")));
  EXPECT_EQ(SettingsReadFile(file_.string() + ".corrupt-1"), text);
}

TEST_F(SettingsFaults, LargestFloatsStillRoundTrip) {
  {
    SettingsStore store(file_);
    store.SetFloat("max", std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive normal one and
    // leave the negative end untested.
    store.SetFloat("lowest", std::numeric_limits<float>::lowest());
    ASSERT_TRUE(store.Save());
  }
  SettingsStore back(file_);
  EXPECT_EQ(back.GetFloat("max"), std::numeric_limits<float>::max());
  EXPECT_EQ(back.GetFloat("lowest"), std::numeric_limits<float>::lowest());
  EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(SettingsFaults, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the buffers it inherited
  // from the test process.
  if (child == 0) ::_exit(0);
  // Until it is reaped, an ended child keeps its process id as a zombie, so the wait must come
  // before the id is used as that of a dead writer.
  int status = 0;
  ::waitpid(child, &status, 0);
  const fs::path stale = dir_.path() / ("settings.json.tmp-" + std::to_string(child) + "-0");
  // Process 1 is running, so this file counts as one whose writer may still be at work.
  const fs::path live = dir_.path() / "settings.json.tmp-1-0";
  SettingsWriteFile(stale, "{");
  SettingsWriteFile(live, "{");
  SettingsStore store(file_);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

TEST_F(SettingsFaults, WhenEveryKeptCopyNameIsTakenTheFileStaysAndNoSaveWritesOverIt) {
  for (int n = 1; n <= 999; ++n) SettingsWriteFile(file_.string() + ".corrupt-" + std::to_string(n), "copy");
  SettingsWriteFile(file_, "{\"ints\":");
  SettingsStore store(file_);
  EXPECT_THAT(test::ErrorLines(), ElementsAre("Settings file " + file_.string() +
                                              " is unusable (not valid JSON) and could not be set aside (999 kept "
                                              "copies exist already); it is left in place, starting with empty "
                                              "settings that this run does not save"));
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(SettingsReadFile(file_), "{\"ints\":");
  EXPECT_EQ(SettingsReadFile(file_.string() + ".corrupt-999"), "copy");
  EXPECT_FALSE(fs::exists(file_.string() + ".corrupt-1000"));
  // The refused save adds no second line to the one from loading.
  EXPECT_EQ(test::ErrorLines().size(), 1u);
}

// A full disk at every stage clear: one line, not one per save, and the file
// stays as it was until a save works again.
TEST_F(SettingsFaults, FailedSavesOnAFullDiskGiveOneLineUntilOneWorks) {
  {
    SettingsStore first(file_);
    first.SetInt("a", 1);
    ASSERT_TRUE(first.Save());
  }
  const std::string good = SettingsReadFile(file_);
  // Opened while the disk still works, so it starts with a = 1 and only its saves meet the fault.
  SettingsStore store(file_);
  {
    FileCalls calls = SystemFileCalls();
    calls.write = [](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    };
    ScopedFileCalls full(calls);
    // Three saves fail, for 2, 3 and 4; the store keeps the last value in memory, which gives both
    // the 4 and the "3 failed saves" expected below.
    for (int n = 2; n <= 4; ++n) {
      store.SetInt("a", n);
      EXPECT_FALSE(store.Save());
    }
  }
  EXPECT_THAT(test::ErrorLines(), ElementsAre(HasSubstr("Settings could not be saved to " + file_.string())));
  EXPECT_EQ(SettingsReadFile(file_), good);
  // The real calls are back once the block ends. No value is set again: the save must write the 4
  // left from the failed attempts.
  ASSERT_TRUE(store.Save());
  // A new store reads the value from disk, not from the memory of the one that saved it.
  EXPECT_EQ(SettingsStore(file_).GetInt("a"), 4);
  bool again = false;
  for (const LogLine& l : Log::Get().Lines())
    again |= l.level == LogLevel::Info && l.text == "Settings saved to " + file_.string() + " again, after 3 failed saves";
  EXPECT_TRUE(again);
}

}  // namespace
}  // namespace trovik::savefaults
