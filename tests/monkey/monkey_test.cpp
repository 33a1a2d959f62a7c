// The random player (`monkey`) over the bundled content and every playable
// fixture pack: seeded runs that must end without a crash, a sanitizer
// report, an unexplained error line, a stage stuck busy or a growing count;
// and the player's own reports of such faults.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_process.h"

namespace trovik::test {
namespace {

namespace fs = std::filesystem;

std::string Root(const std::string& relative) {
  return "'" + (relative == "content" ? std::string(TROVIK_CONTENT_DIR) : (fs::path(TROVIK_TEST_FIXTURES) / relative).string()) + "'";
}

// tests/monkey: the pack list and the allowances, shared with tools/monkey.sh.
fs::path MonkeyDir() { return fs::path(TROVIK_TEST_FIXTURES).parent_path() / "monkey"; }

struct MonkeyPack {
  std::string name;
  std::vector<std::string> roots;  // before the bundled content
  std::string allowLines;          // `monkey-allow` lines: error lines its content explains
};

void PrintTo(const MonkeyPack& p, std::ostream* os) { *os << p.name; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<MonkeyPack> LoadPacks() {
  std::vector<MonkeyPack> packs;
  std::istringstream in(ReadText(MonkeyDir() / "packs.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    MonkeyPack pack;
    words >> pack.name;
    for (std::string root; words >> root;) pack.roots.push_back(root);
    const fs::path allow = MonkeyDir() / "allow" / (pack.name + ".txt");
    if (fs::exists(allow)) pack.allowLines = ReadText(allow);
    packs.push_back(std::move(pack));
  }
  return packs;
}

const std::vector<MonkeyPack>& Packs() {
  static const std::vector<MonkeyPack> packs = LoadPacks();
  return packs;
}

const MonkeyPack& PackNamed(const std::string& name) {
  for (const auto& p : Packs())
    if (p.name == name) return p;
  static const MonkeyPack none;
  ADD_FAILURE() << "tests/monkey/packs.txt has no pack " << name;
  return none;
}

std::string ContentArgs(const MonkeyPack& pack) {
  std::string args;
  for (const auto& r : pack.roots) args += "--content " + Root(r) + " ";
  return args + "--content " + Root("content");
}

std::string AllowLines(const MonkeyPack& pack) { return pack.allowLines; }

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LastLine(const std::string& out) {
  const auto lines = Lines(out);
  return lines.empty() ? "" : lines.back();
}

// Events per seed: enough to visit every scene several times.
constexpr int kEvents = 2500;

class MonkeyRun : public ::testing::TestWithParam<MonkeyPack> {};

TEST_P(MonkeyRun, SeededPlayFindsNoFault) {
  const MonkeyPack& pack = GetParam();
  // The second seed on another phone: a tall screen with notches, Japanese.
  const std::pair<int, std::string> runs[] = {{1, ""}, {2, " --lang ja --screen 1080x2340 --safe-area 0,0,88,68"}};
  for (const auto& [seed, device] : runs) {
    const std::string script = AllowLines(pack) + "monkey " + std::to_string(kEvents) + " " + std::to_string(seed) + "\n";
    const HeadlessRun r = RunHeadless(ContentArgs(pack) + device, script);
    // A crash or a sanitizer report ends the process early and writes to
    // the error stream; a finding exits 3 with its MONKEY FAIL line and trail.
    ASSERT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err << "\n" << r.out.substr(r.out.size() > 6000 ? r.out.size() - 6000 : 0);
    EXPECT_EQ(r.err, "") << "seed " << seed;
    const std::string last = LastLine(r.out);
    EXPECT_EQ(last.rfind("MONKEY events=" + std::to_string(kEvents) + " seed=" + std::to_string(seed) + " refused=0 ", 0), 0u)
        << last;
  }
}

INSTANTIATE_TEST_SUITE_P(Packs, MonkeyRun, ::testing::ValuesIn(Packs()),
                         [](const ::testing::TestParamInfo<MonkeyPack>& info) { return info.param.name; });

TEST(MonkeyFindings, AnErrorLineTheContentDoesNotExplainStopsThePlayWithStatusThree) {
  // The broken overlay's bad record, without the allowance for it.
  const MonkeyPack& broken = PackNamed("broken");
  ASSERT_FALSE(broken.allowLines.empty());
  const HeadlessRun r = RunHeadless(ContentArgs(broken), "monkey 3000 3\n");
  ASSERT_EQ(r.status, 3) << r.err;
  const std::string last = LastLine(r.out);
  EXPECT_EQ(last.rfind("MONKEY FAIL error event=", 0), 0u) << last;
  EXPECT_NE(last.find(" seed=3: "), std::string::npos) << last;
  // The trail before it: the script lines that led there.
  EXPECT_NE(r.out.find("\nMONKEY TRAIL "), std::string::npos);
  EXPECT_NE(r.err.find("script line 1: the random player found a fault (error)"), std::string::npos) << r.err;
}

TEST(MonkeyFindings, AStageBusyLongerThanTheBoundIsReported) {
  // A tap there holds the stage busy for 45 s.
  const HeadlessRun r = RunHeadless(
      "--content " + Root("monkey_busy") + " --content " + Root("stagepack") + " --content " + Root("content"),
      "monkey 3000 1\n");
  ASSERT_EQ(r.status, 3) << r.err << LastLine(r.out);
  const std::string last = LastLine(r.out);
  EXPECT_EQ(last.rfind("MONKEY FAIL busy event=", 0), 0u) << last;
  EXPECT_NE(last.find("the stage has been busy for 3"), std::string::npos) << last;
}

TEST(MonkeyFindings, ASeedPlaysTheSameMovesEveryTime) {
  const std::string args = ContentArgs(PackNamed("stagepack")) + " --seed 9";
  const std::string script = AllowLines(PackNamed("stagepack")) + "monkey 400 5 trace\n";
  const HeadlessRun a = RunHeadless(args, script);
  const HeadlessRun b = RunHeadless(args, script);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // Everything but the closing figures (resident memory differs by run).
  auto played = [](const std::string& out) {
    auto lines = Lines(out);
    lines.pop_back();
    return lines;
  };
  EXPECT_EQ(played(a.out), played(b.out));
  EXPECT_NE(a.out.find("\nMONKEY RUN "), std::string::npos) << "trace prints the lines played";
}

TEST(MonkeyFindings, BadMonkeyLinesAreRefusedBeforeAnythingRuns) {
  for (const char* line : {"monkey", "monkey many", "monkey -1", "monkey 10 x", "monkey 10 1 loud",
                           "monkey 100000001", "monkey-allow"}) {
    const HeadlessRun r = RunHeadless("", std::string(line) + "\n");
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.err.find("script line 1"), std::string::npos) << line << ": " << r.err;
    EXPECT_EQ(r.out, "") << line;
  }
}

}  // namespace
}  // namespace trovik::test
