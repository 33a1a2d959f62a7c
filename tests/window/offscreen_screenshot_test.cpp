// A scripted play rendered off-screen, checked pixel by pixel: the window
// fixture stage is opened, an object is tapped (it moves) and an item is
// dragged onto another (it changes state); the picture must show the move, the
// stage tint, the mirrored picture, the masked child and the Japanese caption.
// The screenshot stays in the build's screenshots/ directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "window/window_process.h"

namespace trovik::window_test {
namespace {

const char* const kScript =
    "wait 4\n"
    "stage 0\n"
    "wait 0.5\n"
    "tap Box\n"
    "wait 0.5\n"
    "drag Key Lock\n";

// The save of a player who has seen the tutorial, so nothing covers the stage.
const char* const kSave =
    R"({"_isFirstTime":false,"_isOpeningWatch":true,"_isEndingWatch":false,"_isEndingWatch2":false,)"
    R"("_isLastStageWatch":false,"_isLastStageWatch2":false,"_isTutorialWatch":true,"_isSoundEnabled":true,)"
    R"("_isQuellinConnect":false,"_progress":0,"_random":0})";

struct Rgb {
  int r, g, b;
};

// A straight colour multiplied by the stage colour (1, 0.8, 0.6).
constexpr Rgb Tinted(int r, int g, int b) {
  return {r, static_cast<int>(g * 0.8 + 0.5), static_cast<int>(b * 0.6 + 0.5)};
}

struct Expected {
  const char* what;
  int x, y;  // output pixel, origin upper-left
  Rgb colour;
};

// Output pixel = (720 + x, 640 - y) of stage point (x, y); see the stage's
// make_stage.py for the layout.
const Expected kPoints[] = {
    {"background tinted by the stage colour", 60, 300, Tinted(230, 230, 230)},
    {"the Box where the tap moved it", 160, 520, Tinted(40, 80, 220)},
    {"no Box where it stood before the tap", 160, 340, Tinted(230, 230, 230)},
    {"the Lock turned green by the dropped Key", 520, 340, Tinted(40, 200, 40)},
    {"the mirrored Arrow shows its green half on the left", 130, 740, Tinted(40, 200, 40)},
    {"the mirrored Arrow shows its red half on the right", 190, 740, Tinted(220, 40, 40)},
    {"the Sky inside the Porthole's disc", 470, 740, Tinted(230, 40, 230)},
    {"no Sky in the disc's square corner, outside the disc", 400, 670, Tinted(230, 230, 230)},
};

constexpr int kTolerance = 4;

class OffscreenScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::TempDir save;
    std::ofstream(save.path() / "SaveData") << kSave;
    std::ofstream(save.path() / "script.txt") << kScript;
    const fs::path file = save.path() / "window_stage.png";
    const fs::path fixture = fs::path(TROVIK_TEST_FIXTURES) / "window" / "stage";
    result_ = new RunResult(RunWindowBinary(
        "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER",
        {"--content", fixture.string(), "--content", TROVIK_CONTENT_DIR, "--lang", "ja", "--save-dir",
         save.path().string(), "--script", (save.path() / "script.txt").string(), "--frames", "30",
         "--screenshot", file.string()}));
    picture_ = new std::optional<Picture>(LoadPng(file));
    if (picture_->has_value()) KeepScreenshot(file, "window_stage.png");
  }
  static void TearDownTestSuite() {
    delete picture_;
    delete result_;
  }

  static RunResult* result_;
  static std::optional<Picture>* picture_;
};

RunResult* OffscreenScreenshot::result_ = nullptr;
std::optional<Picture>* OffscreenScreenshot::picture_ = nullptr;

TEST_F(OffscreenScreenshot, ThePlayRunsAndWritesTheWholeCanvas) {
  ASSERT_EQ(result_->status, 0) << result_->Dump();
  EXPECT_NE(result_->out.find("SCENE Game"), std::string::npos) << result_->Dump();
  EXPECT_NE(result_->out.find("I Screenshot: "), std::string::npos) << result_->Dump();
  EXPECT_EQ(result_->out.find("E Fonts:"), std::string::npos) << result_->Dump();
  ASSERT_TRUE(picture_->has_value()) << "no picture was written";
  EXPECT_EQ((*picture_)->width, 720);
  EXPECT_EQ((*picture_)->height, 1280);
}

TEST_F(OffscreenScreenshot, ShowsEachEffectAtItsPoint) {
  ASSERT_TRUE(picture_->has_value()) << result_->Dump();
  const Picture& p = **picture_;
  for (const Expected& e : kPoints) {
    const auto got = p.at(e.x, e.y);
    EXPECT_NEAR(got.r, e.colour.r, kTolerance) << e.what << " at (" << e.x << ", " << e.y << ")";
    EXPECT_NEAR(got.g, e.colour.g, kTolerance) << e.what << " at (" << e.x << ", " << e.y << ")";
    EXPECT_NEAR(got.b, e.colour.b, kTolerance) << e.what << " at (" << e.x << ", " << e.y << ")";
  }
}

// The HUD's stage caption, "ステージ1" in the text colour of the Game scene,
// sits at the top centre inside a framed plate, below the banner's strip: its strokes must be there,
// across the whole caption, and the box is chosen inside the plate's frame.
TEST_F(OffscreenScreenshot, DrawsTheJapaneseCaption) {
  ASSERT_TRUE(picture_->has_value()) << result_->Dump();
  const Picture& p = **picture_;
  const Rgb ink{69, 56, 43};
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto c = p.at(x, y);
        if (std::abs(c.r - ink.r) + std::abs(c.g - ink.g) + std::abs(c.b - ink.b) < 60) ++n;
      }
    return n;
  };
  // Five characters at 44 px: hundreds of stroke pixels, spread over the
  // whole caption (the katakana on the left, the digit on the right).
  EXPECT_GT(inked(262, 156, 462, 208), 400);
  EXPECT_GT(inked(262, 156, 300, 208), 60) << "first character";
  EXPECT_GT(inked(424, 156, 462, 208), 60) << "last character";
  // Below the caption the stage background is untouched.
  EXPECT_EQ(inked(250, 252, 470, 312), 0);
}

// A picture wider than the canvas's proportions: the canvas in the middle at
// its own size, black bars left and right.
TEST(OffscreenLetterbox, BarsBesideTheCanvas) {
  test::TempDir save;
  std::ofstream(save.path() / "SaveData") << kSave;
  const fs::path file = save.path() / "letterboxed.png";
  const fs::path fixture = fs::path(TROVIK_TEST_FIXTURES) / "window" / "stage";
  const RunResult r = RunWindowBinary(
      "-u DISPLAY -u WAYLAND_DISPLAY", {"--content", fixture.string(), "--content", TROVIK_CONTENT_DIR, "--save-dir",
                                        save.path().string(), "--window", "1000x1280", "--script", "-", "--frames",
                                        "10", "--screenshot", file.string()});
  ASSERT_EQ(r.status, 0) << r.Dump();
  const auto p = LoadPng(file);
  ASSERT_TRUE(p) << file;
  KeepScreenshot(file, "window_stage_letterboxed.png");
  ASSERT_EQ(p->width, 1000);
  for (const int x : {0, 139, 860, 999}) {
    const auto bar = p->at(x, 640);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "bar at x " << x;
  }
  // The start-up scene's background fills the canvas from x 140 to 860.
  for (const int x : {140, 500, 859}) {
    const auto canvas = p->at(x, 640);
    EXPECT_GT(canvas.r + canvas.g + canvas.b, 100) << "canvas at x " << x;
  }
}

}  // namespace
}  // namespace trovik::window_test
