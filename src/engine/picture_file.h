// What a picture file says about itself before any pixel is decoded: its size,
// and whether the game takes it.
//
// A picture is decoded whole into RGBA8 (4 bytes a pixel) wherever it is
// drawn, so its header alone decides what it will cost. Pictures past
// kMaxPictureSide pixels a side or kMaxPicturePixels in all are refused: the
// largest the sample game draws is a two-screen background of 1440 x 1280,
// and a 4096 x 4096 picture already takes 64 MB decoded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trovik {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

struct PictureInfo {
  int width = 0;
  int height = 0;
  std::string refusal;  // why the picture is not taken; empty when it is
  bool ok() const { return refusal.empty(); }
};

// Reads the header only: a picture cut short after it is taken here and
// fails when it is decoded (the renderer reports it once).
PictureInfo ProbePicture(const std::filesystem::path& file);

// Decodes the file into tightly packed RGBA8 rows, top row first, with its
// size; empty when it is not a picture, past the size limits, cut short, or
// a PNG with a chunk that claims more bytes than the file holds. The file is
// read once, so the size checked is the size decoded.
std::vector<unsigned char> DecodePictureRgba(const std::filesystem::path& file, int& width, int& height);

// The refusal for a size, or empty when it is within the limits (at least one
// pixel a side).
std::string PictureSizeRefusal(long long width, long long height);

}  // namespace trovik
