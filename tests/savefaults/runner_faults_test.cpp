// The real game (trovik-headless) started on a data directory whose progress
// file is not a regular file, or on a disk that is full.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "savefaults/runner_process.h"
#include "shell/save_data.h"
#include "support/engine_fixture.h"

namespace trovik::savefaults {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string RunnerReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> LinesStartingWith(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = std::min(out.find('\n', at), out.size());
    if (out.compare(at, prefix.size(), prefix) == 0) lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string FirstLaunchRecord() {
  TrovikEditor::SaveData d;
  d.IsFirstTime(false);
  return d.ToJson();
}

struct Obstacle {
  const char* name;
  const char* kind;  // as the error line names it
  void (*make)(const fs::path& file);
  bool (*is)(const fs::path& file);
};

void PrintTo(const Obstacle& v, std::ostream* os) { *os << v.name; }

class RunnerObstacle : public ::testing::TestWithParam<Obstacle> {};

// A named pipe was opened without a check and hung the start-up for ever; a
// link to an endless device read without end. Both are refused, kept aside
// (the settings file is treated so too) and the game starts fresh.
TEST_P(RunnerObstacle, InThePlaceOfTheProgressFileIsRefusedWithoutHanging) {
  test::TempDir dir;
  const fs::path file = dir.path() / "SaveData";
  GetParam().make(file);
  const fs::path script = dir.path() / "script.txt";
  std::ofstream(script) << "dump\n";

  RunnerProcess run({"--save-dir", dir.path().string(), "--script", script.string()});
  ASSERT_EQ(run.Wait(std::chrono::seconds(60)), 0) << "hung or failed:\n" << run.output();
  const auto errors = LinesStartingWith(run.output(), "E Progress");
  ASSERT_EQ(errors.size(), 1u) << run.output();
  EXPECT_EQ(errors[0], "E Progress file " + file.string() + " is unreadable (" + GetParam().kind +
                           "); kept as SaveData.unreadable, starting with fresh progress");
  EXPECT_TRUE(GetParam().is(dir.path() / "SaveData.unreadable"));
  EXPECT_EQ(RunnerReadFile(file), FirstLaunchRecord());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RunnerObstacle,
    ::testing::Values(
        Obstacle{"NamedPipe", "a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                 [](const fs::path& f) { return fs::is_fifo(f); }},
        Obstacle{"Directory", "a directory",
                 [](const fs::path& f) { fs::create_directories(f / "inside"); },
                 [](const fs::path& f) { return fs::is_directory(f / "inside"); }},
        Obstacle{"LinkToEndlessDevice", "a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                 [](const fs::path& f) { return fs::is_symlink(f) && fs::read_symlink(f) == "/dev/zero"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerSettingsObstacle, NamedPipeInThePlaceOfTheSettingsFileIsKeptAside) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "settings.json").c_str(), 0644), 0);
  const fs::path script = dir.path() / "script.txt";
  std::ofstream(script) << "dump\n";
  RunnerProcess run({"--save-dir", dir.path().string(), "--script", script.string()});
  ASSERT_EQ(run.Wait(std::chrono::seconds(60)), 0) << "hung or failed:\n" << run.output();
  EXPECT_THAT(LinesStartingWith(run.output(), "E Settings"),
              ::testing::ElementsAre(HasSubstr("Settings file " + (dir.path() / "settings.json").string() +
                                               " is unusable (a named pipe); kept as")));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "settings.json.corrupt-1"));
}

// A full disk for real: the runner's file-size limit lets no file grow past
// 100 bytes (a record is about 250), which refuses writes as root too. The
// sound button saves at every tap; one error line for the run of failures,
// the file stays the last good one, and no failed write counts in saveWrites.
TEST(RunnerFullDisk, SavesFailWithOneLineAndTheFileStaysTheLastGoodOne) {
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  TrovikEditor::SaveData good;
  good.IsFirstTime(false);
  good.Progress(5);
  std::ofstream(data / "SaveData", std::ios::binary) << good.ToJson();
  const fs::path script = dir.path() / "script.txt";
  std::ofstream(script) << "tap SoundButton\ntap SoundButton\ntap SoundButton\ndump\n";

  RunnerProcess run({"--save-dir", data.string(), "--start", "Select", "--script", script.string()},
                    RunnerLimits{100});
  ASSERT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.output();
  // Other stores in the data directory may report the full disk too.
  const auto errors = LinesStartingWith(run.output(), "E Progress");
  ASSERT_EQ(errors.size(), 1u) << "four failed saves (start-up and three taps):\n" << run.output();
  EXPECT_THAT(errors[0], HasSubstr("E Progress could not be saved to " + (data / "SaveData").string() + ": cannot write"));
  EXPECT_THAT(errors[0], HasSubstr(std::error_code(EFBIG, std::generic_category()).message()));
  const auto states = LinesStartingWith(run.output(), "STATE ");
  ASSERT_EQ(states.size(), 1u);
  const auto state = nlohmann::json::parse(states[0].substr(6));
  EXPECT_EQ(state["saveWrites"], 0);
  EXPECT_EQ(state["save"]["_progress"], 5);
  EXPECT_EQ(state["save"]["_isSoundEnabled"], false) << "the game went on: the taps took effect";
  EXPECT_EQ(RunnerReadFile(data / "SaveData"), good.ToJson());
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("SaveData."), std::string::npos) << e.path();
}

}  // namespace
}  // namespace trovik::savefaults
