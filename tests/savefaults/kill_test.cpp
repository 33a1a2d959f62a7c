// The real game killed with SIGKILL at random moments while it saves, many
// times over: the progress file must always parse and hold one of the records
// that were written, and no temporary file may pile up.
//
// Each round starts the runner on the stage-select screen with a script that
// taps the sound button again and again; every tap saves the whole record, so
// the game writes two records in turn (sound on, sound off). Before round i the
// file is set to progress i, so a round's records differ from every earlier
// round's: a file from an older round (a stale temporary file renamed into
// place, say) fails the check as a torn or empty one does. The rounds share one
// data directory, so what a kill leaves behind meets the next start-up.
//
// TROVIK_KILLS sets the number of kills (default 200; tools/kill_test.sh runs
// more), TROVIK_KILL_LANES how many run at once (default: the cores, at most 4), TROVIK_KILL_SEED
// the seed of the kill moments.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "savefaults/runner_process.h"
#include "shell/save_data.h"
#include "support/engine_fixture.h"

namespace trovik::savefaults {
namespace {

namespace fs = std::filesystem;
using TrovikEditor::SaveData;

std::string KillReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RecordFor(int progress, bool sound, bool firstTime = false) {
  SaveData d;
  d.IsFirstTime(firstTime);
  d.Progress(progress);
  d.IsSoundEnabled(sound);
  return d.ToJson();
}

int TemporaryFilesIn(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
  return n;
}

unsigned long EnvNumber(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

struct KillLane {
  std::string failure;  // empty when every round passed
  int changed = 0;      // kills after the start-up save had landed
  int leftTemporary = 0;
};

std::chrono::microseconds TimeOfRun(const std::vector<std::string>& args) {
  const auto begin = std::chrono::steady_clock::now();
  RunnerProcess run(args);
  if (run.Wait(std::chrono::seconds(60)) != 0) return std::chrono::microseconds(-1);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
}

// `rounds` kills on one data directory; the kill moments are drawn from
// [earliest, latest] after the start.
KillLane RunKillLane(const fs::path& root, int rounds, unsigned long seed, std::chrono::microseconds earliest,
                     std::chrono::microseconds latest) {
  KillLane lane;
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(earliest.count(), latest.count());
  const fs::path data = root / "data";
  fs::create_directories(data);
  const std::vector<std::string> args = {"--save-dir", data.string(), "--start", "Select", "--script",
                                         (root / "script.txt").string()};
  const auto fail = [&](int round, const std::string& what) {
    lane.failure = "round " + std::to_string(round) + ": " + what;
    return lane;
  };
  for (int round = 1; round <= rounds; ++round) {
    // Marked as not yet launched, so the start-up save changes the file too.
    const std::string start = RecordFor(round, random() % 2 == 0, true);
    std::ofstream(data / "SaveData", std::ios::binary | std::ios::trunc) << start;
    const std::set<std::string> written = {start, RecordFor(round, true), RecordFor(round, false)};
    {
      RunnerProcess run(args);
      if (!run.started()) return fail(round, "the runner did not start");
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      run.Kill();
    }
    const std::string now = KillReadFile(data / "SaveData");
    if (!SaveData::FromJson(now)) return fail(round, "the file does not parse: " + now);
    if (!written.count(now)) return fail(round, "not a record of this round: " + now);
    if (now != start) ++lane.changed;
    // The killed run's own, at most: each start-up removes what earlier kills left.
    const int temporary = TemporaryFilesIn(data);
    if (temporary > 1) return fail(round, std::to_string(temporary) + " temporary files pile up");
    lane.leftTemporary += temporary;
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().find(".unreadable") != std::string::npos)
        return fail(round, "a kill left a bad file");
  }
  // A run that is not killed leaves the record it wrote last and nothing else.
  RunnerProcess last(args);
  if (last.Wait(std::chrono::seconds(60)) != 0) return fail(rounds + 1, "a whole run failed: " + last.output());
  if (TemporaryFilesIn(data) != 0) return fail(rounds + 1, "a temporary file is left after a whole run");
  const std::string final = KillReadFile(data / "SaveData");
  if (final != RecordFor(rounds, true) && final != RecordFor(rounds, false))
    return fail(rounds + 1, "not the record of the last round: " + final);
  return lane;
}

// The kills run in a few lanes at once, each on a data directory of its own:
// a kill costs a whole start of a sanitizer build, and the lanes keep the wall
// time down.
TEST(SaveKill, ProgressFileSurvivesSigkillAtRandomMomentsOfSaving) {
  const int kills = static_cast<int>(EnvNumber("TROVIK_KILLS", 200));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int lanes = std::max(1, static_cast<int>(EnvNumber("TROVIK_KILL_LANES", std::min(4u, cores))));
  const unsigned long seed = EnvNumber("TROVIK_KILL_SEED", std::random_device{}());
  std::cout << "kill moments seed " << seed << " (TROVIK_KILL_SEED)\n";

  test::TempDir dir;
  {
    std::ofstream(dir.path() / "launch.txt") << "";
    std::ofstream s(dir.path() / "script.txt");
    for (int i = 0; i < 40; ++i) s << "tap SoundButton\n";
  }
  // The span of the kill moments: from a little before the start-up save (the
  // end of a launch) to the end of the script's saves.
  // Measured with as many runs at once as there are lanes, as the kills run.
  const auto timeOf = [&](const std::string& script) {
    std::vector<std::chrono::microseconds> times(static_cast<size_t>(lanes));
    std::vector<std::thread> probes;
    for (int l = 0; l < lanes; ++l)
      probes.emplace_back([&, l] {
        const fs::path probe = dir.path() / ("probe" + std::to_string(l));
        times[static_cast<size_t>(l)] = TimeOfRun(
            {"--save-dir", probe.string(), "--start", "Select", "--script", (dir.path() / script).string()});
      });
    for (auto& t : probes) t.join();
    return *std::max_element(times.begin(), times.end());
  };
  const auto launch = timeOf("launch.txt");
  const auto whole = timeOf("script.txt");
  ASSERT_GT(launch.count(), 0);
  ASSERT_GT(whole.count(), 0);
  ASSERT_EQ(KillReadFile(dir.path() / "probe0" / "SaveData"), RecordFor(0, true)) << "40 taps: sound back on";

  std::vector<KillLane> results(static_cast<size_t>(lanes));
  std::vector<std::thread> threads;
  for (int l = 0; l < lanes; ++l) {
    const fs::path root = dir.path() / ("lane" + std::to_string(l));
    fs::create_directories(root);
    fs::copy_file(dir.path() / "script.txt", root / "script.txt");
    const int rounds = kills / lanes + (l < kills % lanes ? 1 : 0);
    threads.emplace_back([&, l, root, rounds] {
      results[static_cast<size_t>(l)] = RunKillLane(root, rounds, seed + static_cast<unsigned long>(l),
                                                    launch * 6 / 10, std::max(whole, launch));
    });
  }
  for (auto& t : threads) t.join();

  int changed = 0, leftTemporary = 0;
  for (int l = 0; l < lanes; ++l) {
    const KillLane& r = results[static_cast<size_t>(l)];
    EXPECT_EQ(r.failure, "") << "lane " << l;
    changed += r.changed;
    leftTemporary += r.leftTemporary;
  }
  std::cout << kills << " kills in " << lanes << " lanes; " << changed << " after the start-up save had landed, "
            << leftTemporary << " left a temporary file (killed between its creation and the rename)\n";
}

}  // namespace
}  // namespace trovik::savefaults
