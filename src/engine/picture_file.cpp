#include "engine/picture_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <stb_image.h>

namespace trovik {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The PNG's size from its header chunk, read here because the decoder's own
// probe gives up on very large sizes with a misleading reason. False when the
// file is not a PNG.
bool ReadPngHeader(std::ifstream& in, PictureInfo& info, long long& width, long long& height) {
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() < static_cast<std::streamsize>(kPngSignature.size()) ||
      std::memcmp(head.data(), kPngSignature.data(), kPngSignature.size()) != 0)
    return false;
  if (in.gcount() < static_cast<std::streamsize>(head.size()) || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    info.refusal = "a PNG cut short before its header";
    return true;
  }
  width = BigEndian32(head.data() + 16);
  height = BigEndian32(head.data() + 20);
  return true;
}

// Whether every chunk after the signature fits in the bytes there are. The
// decoder grows its buffer to what a chunk's length claims before it reads
// the chunk: 75 bytes once claimed a gigabyte of compressed pixels.
bool PngChunksFit(const std::vector<unsigned char>& bytes) {
  std::size_t at = kPngSignature.size();
  while (bytes.size() - at >= 8) {
    const std::uint64_t length = BigEndian32(bytes.data() + at);
    if (length + 12 > bytes.size() - at) return false;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
    at += static_cast<std::size_t>(length) + 12;
  }
  return true;
}

}  // namespace

std::vector<unsigned char> DecodePictureRgba(const std::filesystem::path& file, int& width, int& height) {
  width = height = 0;
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  if (bytes.size() >= kPngSignature.size() &&
      std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0 && !PngChunksFit(bytes))
    return {};
  const int size = static_cast<int>(bytes.size());
  int w = 0;
  int h = 0;
  int channels = 0;
  // The size is checked before anything is allocated for the pixels.
  if (stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) == 0 || !PictureSizeRefusal(w, h).empty())
    return {};
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (pixels == nullptr) return {};
  std::vector<unsigned char> rgba;
  if (PictureSizeRefusal(w, h).empty()) {
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    width = w;
    height = h;
  }
  stbi_image_free(pixels);
  return rgba;
}

std::string PictureSizeRefusal(long long width, long long height) {
  // A decoder may report success for a header that names no pixels at all.
  if (width <= 0 || height <= 0) return fmt::format("no pixels: {} x {}", width, height);
  if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels) return {};
  return fmt::format("too large: {} x {} pixels (at most {} a side and {} in all)", width, height, kMaxPictureSide,
                     kMaxPicturePixels);
}

PictureInfo ProbePicture(const std::filesystem::path& file) {
  PictureInfo info;
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    info.refusal = "cannot be opened";
    return info;
  }
  long long width = 0;
  long long height = 0;
  if (ReadPngHeader(in, info, width, height)) {
    if (!info.ok()) return info;
    info.refusal = PictureSizeRefusal(width, height);
    if (!info.ok()) return info;
  }
  in.close();
  int w = 0;
  int h = 0;
  int channels = 0;
  if (stbi_info(file.c_str(), &w, &h, &channels) == 0) {
    // The reason is a leftover of an earlier call, or none: a refusal is
    // never empty, whatever the decoder says.
    const char* reason = stbi_failure_reason();
    info.refusal = reason != nullptr && *reason != '\0' ? reason : "unknown format";
    return info;
  }
  info.refusal = PictureSizeRefusal(w, h);
  if (!info.ok()) return info;
  info.width = w;
  info.height = h;
  return info;
}

}  // namespace trovik
