// Sound files built byte by byte, for tests of the header checks and the mixer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trovik::test {

inline std::string LittleEndianBytes(std::uint64_t value, int bytes) {
  std::string out(static_cast<size_t>(bytes), '\0');
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

struct WaveHeader {
  unsigned tag = 1;  // PCM
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  unsigned blockAlign = 0;  // 0: channels * bits / 8
};

inline std::string FormatChunk(const WaveHeader& h) {
  const unsigned align = h.blockAlign != 0 ? h.blockAlign : h.channels * h.bits / 8;
  return "fmt " + LittleEndianBytes(16, 4) + LittleEndianBytes(h.tag, 2) + LittleEndianBytes(h.channels, 2) +
         LittleEndianBytes(h.rate, 4) + LittleEndianBytes(std::uint64_t{h.rate} * align, 4) +
         LittleEndianBytes(align, 2) + LittleEndianBytes(h.bits, 2);
}

// "RIFF" and "WAVE" around the given chunks.
inline std::string Riff(const std::string& chunks) {
  return "RIFF" + LittleEndianBytes(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A data chunk claiming `claimed` bytes and holding `samples`.
inline std::string DataChunk(std::uint32_t claimed, const std::string& samples) {
  return "data" + LittleEndianBytes(claimed, 4) + samples;
}

// A whole WAV: the format chunk and `frames` frames of a quiet saw.
inline std::string Wave(const WaveHeader& h, std::uint32_t frames) {
  std::string samples;
  const unsigned align = h.channels * h.bits / 8;
  for (std::uint32_t i = 0; i < frames * align; ++i) samples += static_cast<char>((i * 7) & 0x0f);
  return Riff(FormatChunk(h) + DataChunk(static_cast<std::uint32_t>(samples.size()), samples));
}

// One Ogg page (no checksum: the header checks do not read it).
inline std::string OggPage(unsigned flags, std::uint64_t granule, const std::vector<std::string>& packets) {
  std::string lacing;
  std::string body;
  for (const std::string& p : packets) {
    size_t left = p.size();
    while (left >= 255) {
      lacing += static_cast<char>(255);
      left -= 255;
    }
    lacing += static_cast<char>(left);
    body += p;
  }
  return "OggS" + std::string(1, '\0') + static_cast<char>(flags) + LittleEndianBytes(granule, 8) +
         LittleEndianBytes(1, 4) + LittleEndianBytes(0, 4) + LittleEndianBytes(0, 4) +
         static_cast<char>(lacing.size()) + lacing + body;
}

// A Vorbis identification header; `blocks` holds the two block sizes as powers of two.
inline std::string VorbisIdentification(unsigned channels, std::uint32_t rate, unsigned char blocks = 0xb8) {
  return std::string("\x01vorbis", 7) + LittleEndianBytes(0, 4) + static_cast<char>(channels) +
         LittleEndianBytes(rate, 4) + LittleEndianBytes(0, 4) + LittleEndianBytes(64000, 4) + LittleEndianBytes(0, 4) +
         static_cast<char>(blocks) + '\x01';
}

}  // namespace trovik::test
