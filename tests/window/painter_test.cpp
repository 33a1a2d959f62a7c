// The compositor on small display lists: tint with alpha, mirroring, rotation
// about the centre, and masks that clip by their picture's alpha.
#include <gtest/gtest.h>

#include "backends/sdl/frame_buffer.h"
#include "backends/sdl/painter.h"

namespace trovik::sdl {
namespace {

// Picture-order corners of an axis-aligned rectangle; mirrored swaps left and right.
Quad RectQuad(float x0, float y0, float x1, float y1, bool mirrored = false) {
  Quad q;
  if (mirrored) std::swap(x0, x1);
  q.corners[0] = {x0, y0};
  q.corners[1] = {x1, y0};
  q.corners[2] = {x1, y1};
  q.corners[3] = {x0, y1};
  return q;
}

PixelImage Plain(int w, int h, std::uint32_t pixel) {
  PixelImage img(w, h);
  std::fill(img.pixels.begin(), img.pixels.end(), pixel);
  img.opaque = (pixel >> 24) == 255;
  return img;
}

// Red left half, green right half.
PixelImage Halves(int w, int h) {
  PixelImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = x < w / 2 ? 0xFFFF0000u : 0xFF00FF00u;
  img.opaque = true;
  return img;
}

// A white disc on transparency, filling the picture.
PixelImage Disc(int size) {
  PixelImage img(size, size);
  const float r = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      img.pixels[static_cast<std::size_t>(y) * size + x] = dx * dx + dy * dy <= r * r ? 0xFFFFFFFFu : 0;
    }
  return img;
}

class PainterTest : public ::testing::Test {
 protected:
  void Paint() { painter.Play(list, frame.target(), frame.target().bounds()); }
  std::uint32_t At(int x, int y) const { return frame.at(x, y) & 0xFFFFFFu; }

  FrameBuffer frame{100, 100};  // opaque black
  ScaledImages scaled;
  Painter painter{scaled};
  DisplayList list;
};

TEST_F(PainterTest, TintMultipliesColourAndAlphaBlends) {
  const PixelImage white = Plain(10, 10, 0xFFFFFFFFu);
  Quad q = RectQuad(0, 0, 10, 10);
  q.image = &white;
  q.r = 255;
  q.g = 128;
  q.b = 0;
  q.a = 128;  // half transparent over black
  list.commands.push_back(q);
  Paint();
  EXPECT_EQ(At(5, 5), 0x804000u);
  EXPECT_EQ(At(15, 5), 0u);  // outside the quad
}

TEST_F(PainterTest, PicturesAreScaledToTheirQuadAndMirrored) {
  const PixelImage halves = Halves(8, 4);
  Quad plain = RectQuad(0, 0, 40, 20);
  plain.image = &halves;
  plain.opaque = true;
  Quad mirrored = RectQuad(0, 50, 40, 70, true);
  mirrored.image = &halves;
  list.commands.push_back(plain);
  list.commands.push_back(mirrored);
  Paint();
  EXPECT_EQ(At(5, 10), 0xFF0000u);
  EXPECT_EQ(At(35, 10), 0x00FF00u);
  EXPECT_EQ(At(5, 60), 0x00FF00u);
  EXPECT_EQ(At(35, 60), 0xFF0000u);
}

// A picture whose rows are partly transparent: the opaque run is stored, the
// rest blended, mirrored and tinted alike.
TEST_F(PainterTest, PartlyTransparentRowsKeepWhatIsBehindThem) {
  PixelImage picture(10, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) picture.pixels[static_cast<std::size_t>(y) * 10 + x] = x < 3 ? 0 : 0xFFFFFFFFu;
  FindOpaqueRuns(picture);
  ASSERT_FALSE(picture.opaque);
  ASSERT_EQ(picture.opaqueRuns[0], std::make_pair(3, 10));
  Quad back = RectQuad(0, 0, 100, 100);
  back.g = 0;
  back.b = 0;  // red everywhere
  back.opaque = true;
  Quad plain = RectQuad(0, 0, 10, 2);
  plain.image = &picture;
  Quad mirrored = RectQuad(0, 10, 10, 12, true);
  mirrored.image = &picture;
  mirrored.r = 0;  // tinted cyan
  list.commands = {back, plain, mirrored};
  Paint();
  EXPECT_EQ(At(1, 1), 0xFF0000u);
  EXPECT_EQ(At(5, 1), 0xFFFFFFu);
  EXPECT_EQ(At(1, 11), 0x00FFFFu) << "mirrored: the opaque part is on the left";
  EXPECT_EQ(At(8, 11), 0xFF0000u) << "mirrored: the transparent part is on the right";
}

TEST_F(PainterTest, RotatedPicturesTurnAboutTheirCorners) {
  // The 40 x 20 picture turned a quarter counter-clockwise about (50, 50):
  // its left (red) half ends below, its right (green) half above.
  const PixelImage halves = Halves(8, 4);
  Quad q;
  q.corners[0] = {40, 70};  // upper-left of the picture
  q.corners[1] = {40, 30};  // upper-right
  q.corners[2] = {60, 30};  // lower-right
  q.corners[3] = {60, 70};  // lower-left
  q.image = &halves;
  list.commands.push_back(q);
  Paint();
  EXPECT_EQ(At(50, 65), 0xFF0000u);
  EXPECT_EQ(At(50, 35), 0x00FF00u);
  EXPECT_EQ(At(30, 50), 0u);
  EXPECT_EQ(At(70, 50), 0u);
}

TEST_F(PainterTest, MaskClipsItsContentsToThePicturesAlpha) {
  const PixelImage disc = Disc(60);
  MaskBegin mask;
  const Quad area = RectQuad(20, 20, 80, 80);
  std::copy(std::begin(area.corners), std::end(area.corners), mask.corners);
  mask.stencil = &disc;
  list.commands.push_back(mask);
  Quad inside = RectQuad(0, 0, 100, 100);  // larger than the mask
  inside.r = 255;
  inside.g = 0;
  inside.b = 255;
  inside.opaque = true;
  list.commands.push_back(inside);
  std::get<MaskBegin>(list.commands[0]).end = list.commands.size();
  list.commands.push_back(MaskEnd{});
  Quad after = RectQuad(0, 90, 10, 100);  // drawn after the mask, unclipped
  after.r = 0;
  after.g = 0;
  after.b = 255;
  list.commands.push_back(after);
  Paint();
  EXPECT_EQ(At(50, 50), 0xFF00FFu) << "centre of the disc";
  EXPECT_EQ(At(50, 22), 0xFF00FFu) << "inside the disc, near its top";
  EXPECT_EQ(At(23, 23), 0u) << "inside the mask's square, outside the disc";
  EXPECT_EQ(At(10, 50), 0u) << "outside the mask";
  EXPECT_EQ(At(5, 95), 0x0000FFu) << "after the mask";
}

TEST_F(PainterTest, MaskWithoutAPictureClipsToItsRectangle) {
  MaskBegin mask;
  const Quad area = RectQuad(20, 20, 80, 80);
  std::copy(std::begin(area.corners), std::end(area.corners), mask.corners);
  list.commands.push_back(mask);
  Quad inside = RectQuad(0, 0, 100, 100);
  inside.g = 0;
  inside.b = 0;
  list.commands.push_back(inside);
  std::get<MaskBegin>(list.commands[0]).end = list.commands.size();
  list.commands.push_back(MaskEnd{});
  Paint();
  EXPECT_EQ(At(23, 23), 0xFF0000u);
  EXPECT_EQ(At(79, 79), 0xFF0000u);
  EXPECT_EQ(At(81, 50), 0u);
  EXPECT_EQ(At(19, 50), 0u);
}

// The four-at-a-time blend gives the bytes of the one-at-a-time one, for
// every alpha and colour (premultiplied: no channel above its alpha).
TEST(PixelOps, RowBlendMatchesTheSinglePixelBlend) {
  std::vector<std::uint32_t> src, dst;
  for (std::uint32_t a = 0; a < 256; a += 5)
    for (std::uint32_t c = 0; c <= a; c += 17)
      for (std::uint32_t d : {0x00000000u, 0xFF000000u, 0xFFFFFFFFu, 0x80402010u, 0xC0C0C0C0u}) {
        src.push_back((a << 24) | (c << 16) | ((a - c) << 8) | (c / 2));
        dst.push_back(d);
      }
  std::vector<std::uint32_t> row = dst;
  OverRow(row.data(), src.data(), static_cast<int>(row.size()));
  std::vector<std::uint32_t> filled = dst;
  OverColourRow(filled.data(), 0x80402010u, static_cast<int>(filled.size()));
  for (std::size_t i = 0; i < dst.size(); ++i) {
    ASSERT_EQ(row[i], Over(dst[i], src[i])) << std::hex << src[i] << " over " << dst[i];
    ASSERT_EQ(filled[i], Over(dst[i], 0x80402010u)) << std::hex << dst[i];
  }
  // Tinted, forwards and mirrored, blended and stored.
  const int n = static_cast<int>(src.size());
  for (const Tint tint : {MakeTint(255, 204, 153, 255), MakeTint(40, 255, 90, 128), Tint{}})
    for (bool backwards : {false, true})
      for (bool blend : {false, true}) {
        std::vector<std::uint32_t> out = dst;
        const std::uint32_t* from = backwards ? src.data() + n - 1 : src.data();
        TintedRow(out.data(), from, n, backwards, tint, blend);
        for (int i = 0; i < n; ++i) {
          const std::uint32_t p = ApplyTint(backwards ? src[n - 1 - i] : src[i], tint);
          ASSERT_EQ(out[i], blend ? Over(dst[i], p) : p) << i << (backwards ? " mirrored" : "");
        }
      }
}

}  // namespace
}  // namespace trovik::sdl
