#include "engine/picture_file.h"

#include <algorithm>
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

// Why the JPEG's Huffman tables would overrun the decoder's, or empty. The
// decoder copies as many code lengths and values as a table's sixteen counts
// add up to (up to 4080) into room for 256: a 24-byte file wrote past it.
// Walks every marker segment, the scans' coded bytes skipped.
std::string JpegTableRefusal(const std::vector<unsigned char>& bytes, std::size_t at) {
  constexpr const char* kBroken = "a JPEG with a broken Huffman table";
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xff) {
      ++at;  // coded bytes of a scan (0xff is stuffed as 0xff 0x00)
      continue;
    }
    const unsigned char marker = bytes[at + 1];
    if (marker == 0xff || marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
      ++at;  // fill byte, stuffed byte, or a marker without a length
      continue;
    }
    if (marker == 0xd9) return {};
    const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (length < 2) return kBroken;
    const std::size_t end = std::min(bytes.size(), at + 2 + length);
    if (marker == 0xc4) {
      for (std::size_t t = at + 4; t < end;) {
        if (t + 17 > end) return kBroken;
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += bytes[t + i];
        if (codes > 256 || t + 17 + codes > end) return kBroken;
        t += 17 + codes;
      }
    }
    at += 2 + length;
  }
  return {};
}

// Where the marker walk starts: after the start-of-image marker, or 0 when
// the bytes are no JPEG. The decoder skips any number of 0xff fill bytes
// before a marker, the first one too, so "ff ff d8" starts a JPEG as well.
std::size_t JpegBody(const std::vector<unsigned char>& bytes) {
  if (bytes.empty() || bytes[0] != 0xff) return 0;
  std::size_t at = 1;
  while (at < bytes.size() && bytes[at] == 0xff) ++at;
  return at < bytes.size() && bytes[at] == 0xd8 ? at + 1 : 0;
}

// The rest of the stream from where it stands: in one read of its known
// length (a file's), and what follows that length, if anything, byte by
// byte (a file that grew meanwhile; a stream without a length).
std::vector<unsigned char> ReadAll(std::ifstream& in) {
  std::vector<unsigned char> bytes;
  const std::streampos start = in.tellg();
  if (start != std::streampos(-1) && in.seekg(0, std::ios::end)) {
    const std::streampos end = in.tellg();
    in.seekg(start);
    if (in && end != std::streampos(-1) && end > start) {
      bytes.resize(static_cast<std::size_t>(end - start));
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(in.gcount()));
      if (!in) return bytes;  // the whole file (or what it had shrunk to)
    }
  } else {
    in.clear();
  }
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

std::vector<unsigned char> DecodePictureRgba(const std::filesystem::path& file, int& width, int& height) {
  width = height = 0;
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes = ReadAll(in);
  if (!in.is_open() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  if (bytes.size() >= kPngSignature.size() &&
      std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0 && !PngChunksFit(bytes))
    return {};
  if (const std::size_t body = JpegBody(bytes); body != 0 && !JpegTableRefusal(bytes, body).empty()) return {};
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
  in.clear();
  in.seekg(0);
  const std::vector<unsigned char> bytes = ReadAll(in);
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    info.refusal = "too large a file";
    return info;
  }
  if (const std::size_t body = JpegBody(bytes); body != 0) {
    info.refusal = JpegTableRefusal(bytes, body);
    if (!info.ok()) return info;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0) {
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
