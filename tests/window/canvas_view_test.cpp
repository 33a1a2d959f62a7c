// The letterbox: where the 720 x 1280 canvas lands in windows of every shape,
// and how output pixels map back to canvas points (y up) for the pointer.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "backends/sdl/canvas_view.h"

namespace trovik::sdl {
namespace {

struct Fit {
  Vec2 output;
  Rect content;  // x, y of the upper-left corner in output pixels
  float scale;
};

void PrintTo(const Fit& f, std::ostream* os) { *os << "window " << f.output.x << " x " << f.output.y; }

class CanvasFit : public ::testing::TestWithParam<Fit> {};

TEST_P(CanvasFit, CentresTheCanvasWithItsProportionsKept) {
  const Fit& f = GetParam();
  const CanvasView view({720, 1280}, f.output);
  EXPECT_FLOAT_EQ(view.scale(), f.scale);
  EXPECT_FLOAT_EQ(view.contentRect().x, f.content.x);
  EXPECT_FLOAT_EQ(view.contentRect().y, f.content.y);
  EXPECT_FLOAT_EQ(view.contentRect().width, f.content.width);
  EXPECT_FLOAT_EQ(view.contentRect().height, f.content.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasFit,
                         ::testing::Values(Fit{{720, 1280}, {0, 0, 720, 1280}, 1},         // exact
                                           Fit{{1440, 1280}, {360, 0, 720, 1280}, 1},      // bars left and right
                                           Fit{{720, 1600}, {0, 160, 720, 1280}, 1},       // bars above and below
                                           Fit{{360, 640}, {0, 0, 360, 640}, 0.5f},        // half size
                                           Fit{{1920, 1080}, {656, 0, 608, 1080}, 0.84375f}),  // landscape screen
                         [](const auto& info) {
                           return "Window" + std::to_string(static_cast<int>(info.param.output.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.output.y));
                         });

TEST(CanvasView, MapsOutputPixelsToCanvasPointsWithYUp) {
  const CanvasView view({720, 1280}, {1440, 1280});  // content from x = 360
  struct Case {
    Vec2 pixel, canvas;
  };
  const Case cases[] = {{{360, 1280}, {0, 0}},       // lower-left corner
                        {{1080, 0}, {720, 1280}},    // upper-right corner
                        {{720, 640}, {360, 640}},    // centre
                        {{460, 1180}, {100, 100}}};
  for (const Case& c : cases) {
    const auto p = view.ToCanvas(c.pixel);
    ASSERT_TRUE(p) << c.pixel.x << "," << c.pixel.y;
    EXPECT_FLOAT_EQ(p->x, c.canvas.x);
    EXPECT_FLOAT_EQ(p->y, c.canvas.y);
    // And back.
    const Vec2 back = view.ToOutput(c.canvas);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
  }
}

TEST(CanvasView, BarsAreOutsideTheCanvasAndClampToItsEdge) {
  const CanvasView view({720, 1280}, {1440, 1280});
  EXPECT_FALSE(view.ToCanvas({100, 640}));
  EXPECT_FALSE(view.ToCanvas({1300, 640}));
  const Vec2 left = view.ToCanvasClamped({100, 640});
  EXPECT_FLOAT_EQ(left.x, 0);
  EXPECT_FLOAT_EQ(left.y, 640);
  const Vec2 right = view.ToCanvasClamped({1300, -50});
  EXPECT_FLOAT_EQ(right.x, 720);
  EXPECT_FLOAT_EQ(right.y, 1280);
}

TEST(CanvasView, AnEmptyWindowHasNoCanvas) {
  const CanvasView view({720, 1280}, {0, 0});
  EXPECT_FLOAT_EQ(view.scale(), 0);
  EXPECT_FALSE(view.ToCanvas({0, 0}));
}

}  // namespace
}  // namespace trovik::sdl
