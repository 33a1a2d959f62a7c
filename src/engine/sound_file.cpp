#include "engine/sound_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace trovik {

namespace {

std::uint32_t LittleEndian32(const unsigned char* b) {
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

// Walks the chunks after "RIFF <size> WAVE" for a "data" chunk with bytes.
std::string WaveRefusal(std::ifstream& in) {
  bool sawFormat = false;
  std::array<unsigned char, 8> chunk{};
  while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
    const std::uint32_t size = LittleEndian32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) sawFormat = true;
    if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!sawFormat) return "a WAV without a format chunk before its samples";
      // Samples that are there play even when the declared size runs past the end.
      return in.peek() == std::ifstream::traits_type::eof() || size == 0 ? "a WAV without samples" : "";
    }
    // Chunks are padded to an even length.
    in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
  }
  return "a WAV without samples";
}

// Ogg pages: "OggS", version, flags, 64-bit granule position, ..., the
// segment count at byte 26 and the segment sizes. The stream headers sit on
// pages with granule position 0; a page past them has a greater one.
std::string OggRefusal(std::ifstream& in) {
  std::array<unsigned char, 27> page{};
  bool wholePage = false;
  while (in.read(reinterpret_cast<char*>(page.data()), page.size())) {
    if (std::memcmp(page.data(), "OggS", 4) != 0) return "an Ogg stream with a broken page";
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | page[6 + static_cast<size_t>(i)];
    const int segments = page[26];
    std::array<unsigned char, 255> sizes{};
    if (!in.read(reinterpret_cast<char*>(sizes.data()), segments)) break;
    std::streamoff body = 0;
    for (int i = 0; i < segments; ++i) body += sizes[static_cast<size_t>(i)];
    // All ones: no packet ends on this page; that says nothing yet.
    if (granule != 0 && granule != ~std::uint64_t{0} && body > 0) return "";
    in.seekg(body, std::ios::cur);
    wholePage = true;
  }
  // Not even one whole page: not recognisably Ogg, so left to the backend.
  return wholePage ? "an Ogg stream without samples" : "";
}

}  // namespace

std::string SoundRefusal(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return "cannot be opened";
  std::array<unsigned char, 12> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const std::streamsize got = in.gcount();
  if (got == 12 && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0)
    return WaveRefusal(in);
  if (got >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
    in.clear();
    in.seekg(0);
    return OggRefusal(in);
  }
  return "";
}

}  // namespace trovik
