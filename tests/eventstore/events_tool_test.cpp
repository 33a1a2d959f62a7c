// trovik-events as a user runs it: the table on standard output, the funnel
// picture as well-formed SVG, and the exit status for each kind of trouble.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/events/event_report.h"
#include "backends/event_store/event_store.h"
#include "eventstore/event_samples.h"
#include "support/engine_fixture.h"
#include "support/headless_process.h"

namespace trovik::test {
namespace {

namespace fs = std::filesystem;

using ToolRun = ProcessRun;

// The command redirects its own error stream.
ToolRun RunShell(const std::string& cmd) { return RunCommand(cmd, /*captureErrors=*/false); }

// The arguments go to the shell as they are, so callers quote their own paths. Errors are
// discarded, which leaves `out` holding standard output alone, ready for exact comparison.
ToolRun RunEventsTool(const std::string& args) {
  return RunShell(std::string("'") + TROVIK_EVENTS_BIN + "' " + args + " 2>/dev/null");
}

// Keeps spaces in a path from splitting it; the path must not contain a single quote itself.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Parses the file as XML and checks that it is an SVG document; prints "ok".
std::string XmlCheck(const fs::path& file) {
  // ElementTree writes a tag as its namespace in braces followed by the name, hence the long
  // strings. The output is "ok" and the number of rect elements at any depth, so callers can count
  // shapes. Errors are merged into the output, so a parse failure shows up in the failed
  // comparison. The script uses double quotes inside because the shell wraps it in single ones.
  return RunShell("python3 -c 'import sys, xml.etree.ElementTree as ET; "
                    "root = ET.parse(sys.argv[1]).getroot(); "
                    "assert root.tag == \"{http://www.w3.org/2000/svg}svg\", root.tag; "
                    "print(\"ok\", len(root.findall(\".//{http://www.w3.org/2000/svg}rect\")))' " +
                    Quoted(file) + " 2>&1")
      .out;
}

// Stage N gets N+1 starts, one fail, one complete and N thousandths of revenue. The store goes out
// of scope on return, before the tool opens the directory. A failed ASSERT here leaves this helper
// but not the test that called it.
void FillStore(const fs::path& dir) {
  auto store = events::EventStore::Open(dir, nullptr);
  ASSERT_TRUE(store);
  for (int stage = 1; stage <= 4; ++stage) {
    // Counting from 0 up to and including `stage` gives one start more than the stage number: five
    // for stage 4.
    for (int attempt = 0; attempt <= stage; ++attempt)
      store->Append(Progression("stage" + std::to_string(stage), events::kStatusStart));
    store->Append(Progression("stage" + std::to_string(stage), events::kStatusFail));
    store->Append(Progression("stage" + std::to_string(stage), events::kStatusComplete));
    store->Append(Revenue(0.001 * stage));
  }
  // Started once and not finished; it gives the report its fifth row.
  store->Append(Progression("RandomStage_0", events::kStatusStart));
}

// `what` is used unchanged as the test's name, so it is limited to letters, digits and
// underscores.
struct BadRunCase {
  const char* what;
  std::string args;  // after the tool's path; DIR stands for a fresh empty directory
  int status;
};

void PrintTo(const BadRunCase& c, std::ostream* os) { *os << c.what; }

class EventsToolStatus : public ::testing::TestWithParam<BadRunCase> {};

TEST_P(EventsToolStatus, ExitsWithTheStatusOfTheTrouble) {
  TempDir dir;
  std::string args = GetParam().args;
  // Replaces each DIR in turn, so "DIR DIR" names the same directory twice. The loop ends when
  // none is left, which requires a temporary path that does not contain DIR itself.
  for (size_t at; (at = args.find("DIR")) != std::string::npos;) args.replace(at, 3, dir.path().string());
  // Written for every case, though one case names it. The temporary stream closes at the end of
  // the statement, before the tool runs.
  std::ofstream(dir.path() / "plain-file") << "x";
  EXPECT_EQ(RunEventsTool(args).status, GetParam().status) << args;
}

// Status 2 is for a command line the tool cannot accept, 1 for a well-formed one whose directory
// yields no store, and 0 for help.
INSTANTIATE_TEST_SUITE_P(
    Runs, EventsToolStatus,
    ::testing::Values(BadRunCase{"no_arguments", "", 2}, BadRunCase{"unknown_option", "DIR --pie", 2},
                      BadRunCase{"svg_without_file", "DIR --svg", 2}, BadRunCase{"two_directories", "DIR DIR", 2},
                      BadRunCase{"help", "--help", 0}, BadRunCase{"missing_directory", "DIR/nowhere", 1},
                      BadRunCase{"directory_without_store", "DIR", 1},
                      BadRunCase{"directory_is_a_file", "DIR/plain-file", 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(EventsTool, FileThatIsNotAStoreIsReportedAndLeftAlone) {
  TempDir dir;
  // The text sits under the store's own file name, so the tool finds it and has to reject it by
  // its content.
  const fs::path file = dir.path() / events::kStoreFileName;
  std::ofstream(file) << "not a database";
  EXPECT_EQ(RunEventsTool(Quoted(dir.path())).status, 1);
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "not a database");
  // Counts the directory's entries: a journal or a replacement file left beside the original would
  // make it more than 1.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(EventsTool, PrintsTheTableAndDrawsTheFunnel) {
  TempDir dir;
  FillStore(dir.path());
  const fs::path svg = dir.path() / "funnel.svg";
  const ToolRun run = RunEventsTool(Quoted(dir.path()) + " --svg " + Quoted(svg));
  ASSERT_EQ(run.status, 0);
  auto store = events::EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  // This ties the tool to the library's own report, which alone would let both be wrong together.
  // The literal row that follows pins stage 4 by hand: 5 starts and 4 × 0.001 of revenue.
  EXPECT_EQ(run.out, events::FormatReportTable(events::BuildReport(store->ReadAll())));
  EXPECT_NE(run.out.find("\n4                   5       1      1      0        0  0.004000\n"), std::string::npos)
      << run.out;
  // Background, three legend squares and three bars for each of five rows.
  EXPECT_EQ(XmlCheck(svg), "ok 19\n");
}

TEST(EventsTool, EmptyStoreGivesTheTotalRowAndAValidPicture) {
  TempDir dir;
  // Opening is enough to create the store, and the temporary is gone by the end of the statement.
  // With no rows there are no bars, so the picture has the background and three legend squares: 4
  // rects.
  ASSERT_TRUE(events::EventStore::Open(dir.path(), nullptr));
  const fs::path svg = dir.path() / "funnel.svg";
  const ToolRun run = RunEventsTool(Quoted(dir.path()) + " --svg " + Quoted(svg));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\ntotal "), std::string::npos) << run.out;
  EXPECT_EQ(XmlCheck(svg), "ok 4\n");
}

TEST(EventsTool, ReadsTheStoreAKilledRunLeft) {
  TempDir dir;
  const pid_t pid = fork();
  // The child must leave through _exit: returning would run the remaining tests a second time and
  // destroy the store, closing it properly.
  if (pid == 0) {
    auto store = events::EventStore::Open(dir.path(), nullptr);
    for (int i = 0; store && i < 10; ++i) store->Append(Progression("stage2", events::kStatusStart));
    _exit(store ? 0 : 1);  // the store is never closed: its log stays beside it
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // SQLite normally removes its write-ahead log when the last connection closes, so the file's
  // presence confirms that the child left the store open. Without this check the test could pass
  // on an ordinary closed store.
  ASSERT_TRUE(fs::exists(dir.path() / "events.sqlite3-wal"));
  const ToolRun run = RunEventsTool(Quoted(dir.path()));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\n2          10       0      0      0        0  0.000000\n"), std::string::npos) << run.out;
}

TEST(EventsTool, UnwritablePictureIsStatusOne) {
  TempDir dir;
  FillStore(dir.path());
  std::ofstream(dir.path() / "plain-file") << "x";
  // The path treats a plain file as a directory, so creating the picture fails whatever the user's
  // permissions. The arguments themselves are well formed, hence 1 and not 2.
  EXPECT_EQ(RunEventsTool(Quoted(dir.path()) + " --svg " + Quoted(dir.path() / "plain-file" / "f.svg")).status, 1);
}

}  // namespace
}  // namespace trovik::test
