// How the executable answers what it is started with: without a display it
// explains the off-screen mode instead of crashing; bad options and bad script
// lines are refused with the line named; the off-screen mode takes the headless
// runner's whole script language.
#include <gtest/gtest.h>

#include <fstream>

#include "app/window/window_options.h"
#include "window/window_process.h"

namespace trovik::window_test {
namespace {

const char* const kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST(WindowCommandLine, WithoutADisplayExplainsTheOffscreenMode) {
  const RunResult r = RunWindowBinary(kNoDisplay, {"--save-dir", "/tmp"});
  EXPECT_EQ(r.status, 1) << r.Dump();
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.Dump();
  EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.Dump();
}

// The real-time window on SDL's offscreen driver: it opens, shows a frame of
// the start-up scene and quits cleanly.
TEST(WindowCommandLine, TheWindowOpensAndShowsItsFirstFrame) {
  test::TempDir save;
  const RunResult r = RunWindowBinary("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                                      {"--save-dir", save.path().string(), "--exit-after-first-frame", "--lang", "ko"});
  EXPECT_EQ(r.status, 0) << r.Dump();
  EXPECT_NE(r.err.find("I Window: first frame shown"), std::string::npos) << r.Dump();
  const bool errorLine = r.err.rfind("E ", 0) == 0 || r.err.find("\nE ") != std::string::npos;
  EXPECT_FALSE(errorLine) << r.Dump();
}

struct BadRun {
  const char* what;
  std::vector<std::string> args;
  const char* script;  // written to a file and passed with --script when set
  int status;
  const char* says;
};
// Test listings show the case by what it tries rather than as bytes.
void PrintTo(const BadRun& b, std::ostream* os) { *os << b.what; }

class WindowCommandLineRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(WindowCommandLineRefuses, WithAMessage) {
  const BadRun& b = GetParam();
  test::TempDir tmp;
  std::vector<std::string> args = b.args;
  if (b.script) {
    std::ofstream(tmp.path() / "script.txt") << b.script;
    args.insert(args.end(), {"--script", (tmp.path() / "script.txt").string()});
  }
  args.insert(args.end(), {"--save-dir", tmp.path().string()});
  if (b.script || !b.args.empty()) args.insert(args.end(), {"--screenshot", (tmp.path() / "x.png").string()});
  const RunResult r = RunWindowBinary(kNoDisplay, args);
  EXPECT_EQ(r.status, b.status) << r.Dump();
  EXPECT_NE(r.err.find(b.says), std::string::npos) << r.Dump();
  EXPECT_FALSE(fs::exists(tmp.path() / "x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLineRefuses,
    ::testing::Values(BadRun{"safe area outside the canvas", {"--safe-area", "400,400,0,0"}, nullptr, 2, "--safe-area"},
                      BadRun{"start in a scene that does not exist", {"--start", "Nowhere"}, nullptr, 2, "--start"},
                      BadRun{"window size without end", {"--window", "infx1280"}, nullptr, 2, "--window"},
                      BadRun{"window size too large to make", {"--window", "1e30x1280"}, nullptr, 2, "--window"},
                      BadRun{"consent geography that does not exist", {"--geo", "mars"}, nullptr, 2, "--geo: expected"},
                      BadRun{"ad fill of an unknown format", {"--ad-fill", "video=204"}, nullptr, 2, "--ad-fill: the format"},
                      BadRun{"both build kinds", {"--dev-build", "--release"}, nullptr, 2, "exclude each other"},
                      BadRun{"consent answer that is no answer", {"--consent", "1301=ok"}, nullptr, 2, "--consent"},
                      BadRun{"unknown script command", {}, "wait 1\nfly away\n", 2, "line 2"},
                      BadRun{"play command with a bad argument", {}, "stage x\n", 2, "line 1"},
                      BadRun{"tap on a node that does not exist", {}, "tap NoSuchNode\n", 2, "script line 1"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(HasDisplay, NeedsADisplayServerOrAChosenDriver) {
  EXPECT_FALSE(window::HasDisplay(nullptr, nullptr, nullptr));
  EXPECT_FALSE(window::HasDisplay("", "", ""));
  EXPECT_TRUE(window::HasDisplay(":0", nullptr, nullptr));
  EXPECT_TRUE(window::HasDisplay(nullptr, "wayland-0", nullptr));
  EXPECT_TRUE(window::HasDisplay(nullptr, nullptr, "offscreen"));
}

}  // namespace
}  // namespace trovik::window_test
