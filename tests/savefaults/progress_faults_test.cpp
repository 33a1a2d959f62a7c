// The progress file at start-up and at every save when something is wrong
// with it or with the disk: the game starts, the player's progress is never
// written over, and the log says truthfully what happened.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/file_calls.h"
#include "sdk/analytics_manager.h"
#include "shell/game_manager.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::savefaults {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TrovikEditor::GameManager;
using TrovikEditor::SaveData;
using Veltmor::SDKManagement::Runtime::AnalyticsManager;

std::string ProgressReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ProgressWriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string Record(int progress) {
  SaveData d;
  d.IsFirstTime(false);
  d.Progress(progress);
  return d.ToJson();
}

std::vector<std::string> InfoLinesWith(const std::string& part) {
  std::vector<std::string> lines;
  for (const LogLine& l : Log::Get().Lines())
    if (l.level == LogLevel::Info && l.text.find(part) != std::string::npos) lines.push_back(l.text);
  return lines;
}

// A process id that is certainly not alive: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

class ProgressFaults : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AnalyticsManager::Reset();
  }
  void TearDown() override {
    AnalyticsManager::Reset();
    EngineFixture::TearDown();
  }
  GameManager& Launch() {
    MakeEngine({test::FixturePath("shell")});
    GameManager::Create(*engine);
    StepFrames(1);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->isInitialized());
    return *GameManager::Instance();
  }
  fs::path Data() const { return dataDir->path(); }
  fs::path SaveFile() const { return Data() / "SaveData"; }
};

// Files that parse but hold a member of the wrong type. Read as defaults, the
// first save wrote the defaults over the player's progress, with no line and no
// copy; now they are kept aside like any unreadable file.
struct WrongMember {
  const char* name;
  const char* from;  // replaced in a record with progress 12
  const char* to;
  const char* why;
};

void PrintTo(const WrongMember& v, std::ostream* os) { *os << v.name; }

class ProgressWrongMember : public ProgressFaults, public ::testing::WithParamInterface<WrongMember> {};

TEST_P(ProgressWrongMember, IsKeptAsideWithAnErrorLine) {
  std::string text = Record(12);
  const size_t at = text.find(GetParam().from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string(GetParam().from).size(), GetParam().to);
  ProgressWriteFile(SaveFile(), text);

  GameManager& gm = Launch();
  EXPECT_EQ(gm.GetSaveData().Progress(), 0);
  EXPECT_THAT(test::ErrorLines(),
              ElementsAre("Progress file " + SaveFile().string() + " is unreadable (" + GetParam().why +
                          "); kept as SaveData.unreadable, starting with fresh progress"));
  EXPECT_EQ(ProgressReadFile(Data() / "SaveData.unreadable"), text);
  EXPECT_EQ(ProgressReadFile(SaveFile()), Record(0));
}

INSTANTIATE_TEST_SUITE_P(
    Members, ProgressWrongMember,
    ::testing::Values(
        WrongMember{"ProgressAsString", "\"_progress\":12", "\"_progress\":\"12\"",
                    "member \"_progress\" is \"12\", not a 32-bit integer"},
        WrongMember{"ProgressBeyond32Bits", "\"_progress\":12", "\"_progress\":4294967308",
                    "member \"_progress\" is 4294967308, not a 32-bit integer"},
        WrongMember{"ProgressFraction", "\"_progress\":12", "\"_progress\":12.5",
                    "member \"_progress\" is 12.5, not a 32-bit integer"},
        WrongMember{"FlagAsNumber", "\"_isQuellinConnect\":false", "\"_isQuellinConnect\":1",
                    "member \"_isQuellinConnect\" is 1, not true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressFaults, WholeFloatIsReadAsItsInteger) {
  std::string text = Record(12);
  text.replace(text.find("\"_progress\":12"), 14, "\"_progress\":12.0");
  ProgressWriteFile(SaveFile(), text);
  EXPECT_EQ(Launch().GetSaveData().Progress(), 12);
  EXPECT_TRUE(test::ErrorLines().empty());
  EXPECT_EQ(ProgressReadFile(SaveFile()), Record(12));
}

// Only our own temporary files whose writer is gone: a dead process's, and
// this process's (a former process with the same id: none of ours is under way).
TEST_F(ProgressFaults, StartUpRemovesStaleTemporaryFilesOfOurOwnNamingOnly) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> stale = {"SaveData.tmp-" + dead + "-0", "SaveData.tmp-" + own + "-12",
                                          "settings.json.tmp-" + dead + "-3"};
  const std::vector<std::string> kept = {
      "SaveData.tmp-1-4",            // pid 1 is alive: perhaps a writer under way
      "SaveData.tmp-" + dead,        // not our naming
      "SaveData.tmp-" + dead + "-",  // not our naming
      "SaveData.tmp-" + dead + "-1x",
      "SaveData.tmp--1-1",
      "SaveData.tmp-" + dead + "-2.bak",
      "Other.tmp-" + dead + "-1",  // not a file of ours
      "SaveData.unreadable",
  };
  for (const auto& name : stale) ProgressWriteFile(Data() / name, "partial");
  for (const auto& name : kept) ProgressWriteFile(Data() / name, "partial");
  fs::create_directory(Data() / ("SaveData.tmp-" + dead + "-9"));  // not a regular file
  fs::create_symlink(Data() / "SaveData.unreadable", Data() / ("SaveData.tmp-" + dead + "-8"));
  ProgressWriteFile(SaveFile(), Record(3));

  EXPECT_EQ(Launch().GetSaveData().Progress(), 3);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(fs::symlink_status(Data() / name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Data() / name)) << name;
  EXPECT_TRUE(fs::is_directory(Data() / ("SaveData.tmp-" + dead + "-9")));
  EXPECT_TRUE(fs::is_symlink(Data() / ("SaveData.tmp-" + dead + "-8")));
  EXPECT_THAT(InfoLinesWith("temporary"),
              ElementsAre("Removed 2 temporary progress files left by interrupted saves"));
  EXPECT_TRUE(test::ErrorLines().empty());
}

// The thousandth unreadable file: every name for a kept copy is taken. The old
// code renamed it over the 999th copy and said it was kept.
TEST_F(ProgressFaults, WhenEveryKeptCopyNameIsTakenTheFileStaysAndNothingIsSavedOverIt) {
  ProgressWriteFile(Data() / "SaveData.unreadable", "copy 1");
  for (int n = 2; n <= 999; ++n)
    ProgressWriteFile(Data() / ("SaveData.unreadable-" + std::to_string(n)), "copy " + std::to_string(n));
  ProgressWriteFile(SaveFile(), "{\"_progress\":40,");

  GameManager& gm = Launch();
  EXPECT_EQ(gm.GetSaveData().Progress(), 0);
  EXPECT_THAT(test::ErrorLines(),
              ElementsAre("Progress file " + SaveFile().string() +
                          " is unreadable (not valid JSON) and could not be set aside: 999 kept copies exist already "
                          "(SaveData.unreadable to SaveData.unreadable-999); it is left in place, starting with fresh "
                          "progress that this run does not save"));
  gm.GetSaveData().Progress(1);
  gm.Save();
  EXPECT_EQ(ProgressReadFile(SaveFile()), "{\"_progress\":40,");
  EXPECT_EQ(gm.SaveWrites(), 0);
  EXPECT_EQ(ProgressReadFile(Data() / "SaveData.unreadable"), "copy 1");
  for (int n = 2; n <= 999; ++n)
    ASSERT_EQ(ProgressReadFile(Data() / ("SaveData.unreadable-" + std::to_string(n))), "copy " + std::to_string(n));
  EXPECT_FALSE(fs::exists(Data() / "SaveData.unreadable-1000"));
  EXPECT_EQ(test::ErrorLines().size(), 1u);
}

TEST_F(ProgressFaults, KeptCopiesFillTheFirstFreeNameAndNoneIsOverwritten) {
  ProgressWriteFile(Data() / "SaveData.unreadable-2", "copy 2");
  ProgressWriteFile(SaveFile(), "first");
  Launch();
  ProgressWriteFile(SaveFile(), "second");
  Launch();
  EXPECT_EQ(ProgressReadFile(Data() / "SaveData.unreadable"), "first");
  EXPECT_EQ(ProgressReadFile(Data() / "SaveData.unreadable-2"), "copy 2");
  EXPECT_EQ(ProgressReadFile(Data() / "SaveData.unreadable-3"), "second");
}

// A full disk or a read-only data directory, made by failing the writer's
// calls (works as root, where a chmod stops nothing): the game goes on with
// the progress in memory, the file stays the last good one, the first failed
// save of a run of them is an error line and the next good save says so.
struct DiskFault {
  const char* name;
  const char* call;
  int error;
};

void PrintTo(const DiskFault& v, std::ostream* os) { *os << v.name; }

class ProgressDiskFault : public ProgressFaults, public ::testing::WithParamInterface<DiskFault> {};

TEST_P(ProgressDiskFault, GameGoesOnAndTheFileStaysTheLastGoodOne) {
  ProgressWriteFile(SaveFile(), Record(7));
  FileCalls calls = SystemFileCalls();
  const int error = GetParam().error;
  if (std::string(GetParam().call) == "open")
    calls.open = [error](const char*, int, mode_t) {
      errno = error;
      return -1;
    };
  else
    calls.write = [error](int, const void*, size_t) -> ssize_t {
      errno = error;
      return -1;
    };
  std::optional<ScopedFileCalls> fault(std::in_place, calls);

  GameManager& gm = Launch();
  EXPECT_EQ(gm.GetSaveData().Progress(), 7);
  gm.GetSaveData().Progress(8);
  gm.Save();
  gm.GetSaveData().Progress(9);
  gm.Save();
  EXPECT_EQ(gm.SaveWrites(), 0) << "failed writes are not writes";
  EXPECT_EQ(ProgressReadFile(SaveFile()), Record(7));
  const auto errors = test::ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << "one line for the three failed saves";
  EXPECT_THAT(errors[0], HasSubstr("Progress could not be saved to " + SaveFile().string() + ": "));
  EXPECT_THAT(errors[0], HasSubstr(std::error_code(error, std::generic_category()).message()));
  EXPECT_THAT(errors[0], HasSubstr("further failed saves are not reported until one succeeds"));

  fault.reset();  // space freed
  gm.Save();
  EXPECT_EQ(gm.SaveWrites(), 1);
  EXPECT_EQ(ProgressReadFile(SaveFile()), Record(9));
  EXPECT_THAT(InfoLinesWith("again"),
              ElementsAre("Progress saved to " + SaveFile().string() + " again, after 3 failed saves"));
  for (const auto& e : fs::directory_iterator(Data()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgressDiskFault,
                         ::testing::Values(DiskFault{"DiskFull", "write", ENOSPC},
                                           DiskFault{"ReadOnlyDirectory", "open", EROFS},
                                           DiskFault{"NoPermission", "open", EACCES}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressFaults, ResetSaveCountsOnlyTheWritesThatSucceeded) {
  GameManager& gm = Launch();
  EXPECT_EQ(gm.SaveWrites(), 1);
  gm.ResetSave();
  EXPECT_EQ(gm.SaveWrites(), 3);
  {
    FileCalls calls = SystemFileCalls();
    calls.rename = [](const char*, const char*) {
      errno = ENOSPC;
      return -1;
    };
    ScopedFileCalls fault(calls);
    gm.ResetSave();
  }
  EXPECT_EQ(gm.SaveWrites(), 3);
}

}  // namespace
}  // namespace trovik::savefaults
