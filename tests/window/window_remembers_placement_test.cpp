// The real window on SDL's offscreen driver remembers its size between
// launches, and a size asked for on the command line replaces the remembered one.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "window/window_process.h"

namespace trovik::window_test {
namespace {

nlohmann::json Ints(const fs::path& saveDir) {
  std::ifstream in(saveDir / "settings.json");
  return nlohmann::json::parse(in, nullptr, false).value("ints", nlohmann::json::object());
}

RunResult Launch(const test::TempDir& save, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--save-dir", save.path().string(), "--exit-after-first-frame"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunWindowBinary("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", args);
}

TEST(WindowRemembersPlacement, TheNextLaunchOpensAtTheSizeOfTheLast) {
  test::TempDir save;
  RunResult r = Launch(save, {"--window", "300x500"});
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Ints(save.path()).value("WindowWidth", 0), 300);
  EXPECT_EQ(Ints(save.path()).value("WindowHeight", 0), 500);

  // No size is passed this time, so 300 by 500 can only have come from the settings of the first
  // launch.
  r = Launch(save);
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Ints(save.path()).value("WindowWidth", 0), 300);
  EXPECT_EQ(Ints(save.path()).value("WindowHeight", 0), 500);

  r = Launch(save, {"--window", "360x640"});
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(Ints(save.path()).value("WindowWidth", 0), 360);
}

TEST(WindowRemembersPlacement, ASizeTooLargeForTheScreenIsReplacedByTheDefault) {
  test::TempDir save;
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the launch.
  std::ofstream(save.path() / "settings.json")
      << R"({"floats":{},"strings":{},"ints":{"WindowX":0,"WindowY":0,"WindowWidth":30000,"WindowHeight":50000}})";
  const RunResult r = Launch(save);
  ASSERT_EQ(r.status, 0) << r.Dump();
  const int width = Ints(save.path()).value("WindowWidth", 0);
  // Zero would mean that no width was saved.
  EXPECT_GT(width, 0);
  EXPECT_LT(width, 30000);
}

}  // namespace
}  // namespace trovik::window_test
