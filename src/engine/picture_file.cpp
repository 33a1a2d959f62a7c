#include "engine/picture_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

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

}  // namespace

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
