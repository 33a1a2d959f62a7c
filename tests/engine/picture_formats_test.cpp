// Pictures in formats content is never made in are refused by the store: their
// decoders are not built, so a crafted header cannot reach them.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <stb_image_write.h>

#include "engine/log.h"
#include "engine/picture_file.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

struct OddPicture {
  const char* name;
  std::string bytes;
};

void PrintTo(const OddPicture& picture, std::ostream* out) { *out << picture.name; }

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The fuzzers' finds: each one was read by a decoder the game has no use for.
const OddPicture kOddPictures[] = {
    // A size the PNM header reader overflowed an int on.
    {"overflowing.ppm", std::string("P6\n8888888888 2\n255\n") + std::string(12, '\x7f')},
    // A GIF whose header says 56065 x 0 pixels: it was taken as a picture of no size.
    {"no_height.gif",
     Bytes({0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0xdb, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x1f, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x71, 0x02, 0x00, 0x00, 0x23, 0x00})},
    {"plain.bmp", Bytes({0x42, 0x4d, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x28,
                         0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00})},
};

// JPEG Huffman tables whose counts add up past 256: the decoder copied them
// past the room it has for them.
const OddPicture kBrokenJpegs[] = {
    {"huffman_counts.jpg", Bytes({0xff, 0xd8, 0xff, 0xc4, 0x2a, 0x08, 0x00, 0x00, 0x00, 0xef, 0xf7, 0x03,
                                  0x00, 0x08, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
    {"huffman_counts_after_fill.jpg",
     Bytes({0xff, 0xd8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc4, 0x3b, 0xff, 0x00, 0x89, 0x50, 0x4e, 0x47, 0x0d,
            0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
            0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0xff, 0x24, 0x00, 0x00, 0x00, 0x10, 0x49,
            0x44, 0x41, 0x54, 0x78, 0xda, 0x5d, 0xca, 0x36, 0x60, 0xfa, 0xff, 0xff, 0xff, 0x00})},
    // The decoder takes fill bytes before the start-of-image marker too.
    {"huffman_counts_after_leading_fill.jpg",
     Bytes({0xff, 0xff, 0xd8, 0xff, 0xc4, 0xfb, 0x08, 0x00, 0x00, 0x00, 0xef, 0xf7, 0x03, 0x00})},
};

class PictureFormatTest : public ::testing::TestWithParam<OddPicture> {};

TEST_P(PictureFormatTest, IsRefusedWithOneLine) {
  TempDir dir;
  const OddPicture& picture = GetParam();
  std::ofstream(dir.path() / picture.name, std::ios::binary) << picture.bytes;
  Log::Get().Clear();
  ResourceStore store({dir.path()});
  EXPECT_EQ(store.LoadSprite(picture.name), nullptr);
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is not a readable picture"), std::string::npos) << errors[0];
  Log::Get().Clear();
}

std::string PictureCaseName(const ::testing::TestParamInfo<OddPicture>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(OddPictures, PictureFormatTest, ::testing::ValuesIn(kOddPictures), PictureCaseName);
INSTANTIATE_TEST_SUITE_P(BrokenJpegs, PictureFormatTest, ::testing::ValuesIn(kBrokenJpegs), PictureCaseName);

// Whatever a decoder's probe answers, a size without pixels is no picture:
// a GIF of height 0 once came back as a 0 x 0 sprite with an empty reason.
TEST(PictureSize, ASideOfNoPixelsIsRefused) {
  for (const auto& [w, h] : {std::pair{56065LL, 0LL}, {0LL, 7LL}, {0LL, 0LL}, {-1LL, 5LL}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    EXPECT_EQ(PictureSizeRefusal(w, h), "no pixels: " + std::to_string(w) + " x " + std::to_string(h));
  }
  EXPECT_EQ(PictureSizeRefusal(1, 1), "");
  EXPECT_EQ(PictureSizeRefusal(kMaxPictureSide, 1), "");
}

// The PNG reader grows its buffer to what a chunk's length claims before it
// reads the chunk: these 75 bytes asked for 2 GB. Such a file decodes to
// nothing (the kept fuzz inputs, replayed under a memory limit, catch the
// allocation itself); a complete picture still decodes.
TEST(PictureDecode, APngWhoseChunkClaimsMoreThanTheFileIsNotDecoded) {
  const std::filesystem::path kept =
      std::filesystem::path(TROVIK_TEST_FIXTURES) / ".." / "fuzz" / "regressions" / "sdl_picture" /
      "png-idat-claims-a-gigabyte";
  int w = -1;
  int h = -1;
  EXPECT_TRUE(DecodePictureRgba(kept, w, h).empty());
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  TempDir dir;
  const std::vector<unsigned char> gray(6 * 4 * 4, 200);
  ASSERT_NE(stbi_write_png((dir.path() / "fine.png").c_str(), 6, 4, 4, gray.data(), 6 * 4), 0);
  EXPECT_EQ(DecodePictureRgba(dir.path() / "fine.png", w, h), gray);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
}

}  // namespace
}  // namespace trovik::test
