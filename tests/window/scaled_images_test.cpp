// How long a resampled picture is kept: while it is drawn, and until it has
// not been drawn for kKeepFrames frames (checked once a second).
#include <gtest/gtest.h>

#include "backends/sdl/scaled_images.h"

namespace trovik::sdl {
namespace {

TEST(ScaledImages, AResampledPictureStaysWhileDrawnAndGoesOnceUnusedForLong) {
  struct Case {
    const char* what;
    int drawnFrames;  // frames, from the first, in which the picture is drawn
    int totalFrames;  // frames ended in all
    bool kept;
  };
  const int keep = static_cast<int>(ScaledImages::kKeepFrames);
  const Case cases[] = {
      {"drawn every frame", 600, 600, true},
      {"unused for exactly the keeping time, not yet checked", 1, 1 + keep, true},
      {"unused for longer than the keeping time, checked", 1, 60 + keep + 60, false},
      {"drawn again before the check", 100, 100 + keep, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelImage picture(4, 4);
    picture.id = 7;
    ScaledImages scaled;
    for (int frame = 0; frame < c.totalFrames; ++frame) {
      if (frame < c.drawnFrames) {
        const PixelImage& drawn = scaled.At(picture, 8, 8);
        EXPECT_EQ(drawn.width, 8);
      }
      scaled.EndFrame();
    }
    EXPECT_EQ(scaled.size(), c.kept ? 1u : 0u);
  }
}

TEST(ScaledImages, APictureDrawnAtItsOwnSizeIsNotCopied) {
  PixelImage picture(4, 4);
  ScaledImages scaled;
  EXPECT_EQ(&scaled.At(picture, 4, 4), &picture);
  EXPECT_EQ(scaled.size(), 0u);
}

}  // namespace
}  // namespace trovik::sdl
