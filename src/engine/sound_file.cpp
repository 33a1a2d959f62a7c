#include "engine/sound_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

namespace trovik {

namespace {

constexpr unsigned kPcm = 1;
constexpr unsigned kFloat = 3;
constexpr unsigned kExtensible = 0xfffe;

std::uint16_t LittleEndian16(const unsigned char* b) {
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t LittleEndian32(const unsigned char* b) {
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

std::uint64_t LittleEndian64(const unsigned char* b) {
  return std::uint64_t{LittleEndian32(b)} | (std::uint64_t{LittleEndian32(b + 4)} << 32);
}

void Append(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void AppendLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
}

// "a WAV of 361.0 seconds", "an Ogg Vorbis stream of up to 400.0 seconds"
std::string RefusedLength(const char* what, double seconds) {
  return fmt::format("{} {:.1f} seconds (at most {} are played)", what, seconds, kMaxSoundSeconds);
}

std::string ChannelsAndRateRefusal(const char* what, unsigned channels, std::uint32_t rate) {
  if (channels < 1 || channels > kMaxSoundChannels)
    return fmt::format("{} of {} channels (1 to {} are played)", what, channels, kMaxSoundChannels);
  if (rate < kMinSoundRate || rate > kMaxSoundRate)
    return fmt::format("{} at {} Hz ({} to {} Hz are played)", what, rate, kMinSoundRate, kMaxSoundRate);
  return {};
}

struct WaveFormat {
  unsigned tag = 0;
  unsigned channels = 0;
  std::uint32_t rate = 0;
  unsigned blockAlign = 0;
  unsigned bits = 0;
};

// The format chunk's fields, refused unless they are plain PCM or float
// samples the mixer converts (an extensible header naming one of those counts).
std::string FormatRefusal(std::span<const unsigned char> body, WaveFormat& f) {
  if (body.size() < 16) return fmt::format("a WAV with a format chunk of {} bytes (at least 16)", body.size());
  const unsigned char* b = body.data();
  f.tag = LittleEndian16(b);
  f.channels = LittleEndian16(b + 2);
  f.rate = LittleEndian32(b + 4);
  f.blockAlign = LittleEndian16(b + 12);
  f.bits = LittleEndian16(b + 14);
  if (f.tag == kExtensible) {
    // The sub-format's GUID is the plain format tag followed by these bytes.
    static constexpr std::array<unsigned char, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                                0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    if (body.size() < 40 || LittleEndian16(b + 16) < 22 || std::memcmp(b + 26, kGuidTail.data(), kGuidTail.size()) != 0)
      return "a WAV with a broken extensible format chunk";
    f.tag = LittleEndian16(b + 24);
  }
  if (f.tag != kPcm && f.tag != kFloat)
    return fmt::format("a WAV in format 0x{:04x} (PCM and float samples are played)", f.tag);
  if (std::string refusal = ChannelsAndRateRefusal("a WAV", f.channels, f.rate); !refusal.empty()) return refusal;
  if (f.tag == kPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    return fmt::format("a WAV of {}-bit samples (8, 16, 24 or 32 bits are played)", f.bits);
  if (f.tag == kFloat && f.bits != 32)
    return fmt::format("a WAV of {}-bit float samples (32 bits are played)", f.bits);
  if (f.blockAlign != f.channels * f.bits / 8)
    return fmt::format("a WAV whose block align {} does not fit {} channels of {} bits", f.blockAlign, f.channels,
                       f.bits);
  return {};
}

// "RIFF", "WAVE", a 16-byte format chunk and the data chunk: the sizes are
// exact and nothing else is left for a decoder to misread.
std::vector<unsigned char> PlainWave(const WaveFormat& f, std::span<const unsigned char> samples) {
  const auto size = static_cast<std::uint32_t>(samples.size());
  const std::uint32_t pad = size & 1;
  std::vector<unsigned char> out;
  out.reserve(44 + size + pad);
  Append(out, "RIFF");
  AppendLittleEndian(out, 36 + size + pad, 4);
  Append(out, "WAVE");
  Append(out, "fmt ");
  AppendLittleEndian(out, 16, 4);
  AppendLittleEndian(out, f.tag, 2);
  AppendLittleEndian(out, f.channels, 2);
  AppendLittleEndian(out, f.rate, 4);
  AppendLittleEndian(out, f.rate * f.blockAlign, 4);
  AppendLittleEndian(out, f.blockAlign, 2);
  AppendLittleEndian(out, f.bits, 2);
  Append(out, "data");
  AppendLittleEndian(out, size, 4);
  out.insert(out.end(), samples.begin(), samples.end());
  if (pad != 0) out.push_back(0);
  return out;
}

// Walks the chunks after "RIFF <size> WAVE" to the "data" chunk. A data chunk
// that claims more than the file holds is cut to the whole sample frames
// there are: they play, the claim is never allocated.
PlayableSound CheckWave(std::span<const unsigned char> bytes) {
  PlayableSound sound;
  sound.format = SoundFormat::kWave;
  bool sawFormat = false;
  WaveFormat format;
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t size = LittleEndian32(chunk + 4);
    const std::size_t bodyAt = at + 8;
    const std::size_t left = bytes.size() - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !sawFormat) {
      if (size > left) {
        sound.refusal = "a WAV whose format chunk runs past the end of the file";
        return sound;
      }
      sound.refusal = FormatRefusal(bytes.subspan(bodyAt, size), format);
      if (!sound.ok()) return sound;
      sawFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!sawFormat) {
        sound.refusal = "a WAV without a format chunk before its samples";
        return sound;
      }
      const std::uint64_t frames = std::min<std::uint64_t>(size, left) / format.blockAlign;
      if (frames == 0) {
        sound.refusal = "a WAV without samples";
      } else if (frames > std::uint64_t{kMaxSoundSeconds} * format.rate) {
        sound.refusal = RefusedLength("a WAV of", static_cast<double>(frames) / format.rate);
      } else {
        sound.bytes = PlainWave(format, bytes.subspan(bodyAt, frames * format.blockAlign));
      }
      return sound;
    }
    // Chunks are padded to an even length.
    const std::uint64_t next = std::uint64_t{bodyAt} + size + (size & 1);
    if (next >= bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  sound.refusal = "a WAV without samples";
  return sound;
}

struct VorbisStream {
  std::uint32_t rate = 0;
  unsigned longBlock = 0;  // samples
};

// The identification header that opens every Vorbis stream: "\x01vorbis",
// version, channels, rate, three bit rates, the two block sizes as powers of
// two (6 to 13), a framing bit; 30 bytes.
std::string IdentificationRefusal(std::span<const unsigned char> packet, VorbisStream& stream) {
  const unsigned char* p = packet.data();
  if (packet.size() < 30 || std::memcmp(p, "\x01vorbis", 7) != 0) return "an Ogg stream that is not Vorbis";
  const unsigned shortBits = p[28] & 0x0f;
  const unsigned longBits = p[28] >> 4;
  if (LittleEndian32(p + 7) != 0 || (p[29] & 1) == 0 || shortBits < 6 || longBits > 13 || shortBits > longBits)
    return "an Ogg Vorbis stream with a broken identification header";
  stream.rate = LittleEndian32(p + 12);
  stream.longBlock = 1u << longBits;
  return ChannelsAndRateRefusal("an Ogg Vorbis stream", p[11], stream.rate);
}

// Ogg pages: "OggS", version 0, flags, 64-bit granule position, serial,
// sequence, checksum, the segment count at byte 26 and the segment sizes.
// The stream begins (flag 2) with a Vorbis identification header; the
// stream headers sit on pages with granule position 0, samples past them.
// A page cut short ends the stream, as it does for the decoder.
PlayableSound CheckOgg(std::span<const unsigned char> bytes) {
  PlayableSound sound;
  sound.format = SoundFormat::kOggVorbis;
  bool wholePage = false;
  bool samples = false;
  std::uint64_t packets = 0;
  unsigned longestBlock = 0;
  std::uint32_t lowestRate = kMaxSoundRate;
  std::uint32_t serial = 0;
  std::size_t at = 0;
  while (bytes.size() - at >= 27) {
    const unsigned char* page = bytes.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
      sound.refusal = "an Ogg stream with a broken page";
      return sound;
    }
    const std::uint64_t granule = LittleEndian64(page + 6);
    const unsigned segments = page[26];
    if (bytes.size() - at - 27 < segments) break;
    const unsigned char* lacing = page + 27;
    std::size_t body = 0;
    for (unsigned i = 0; i < segments; ++i) {
      body += lacing[i];
      // A segment shorter than 255 bytes ends a packet.
      if (lacing[i] < 255) ++packets;
    }
    const std::size_t bodyAt = at + 27 + segments;
    if (bytes.size() - bodyAt < body) break;
    const bool opensStream = (page[5] & 0x02) != 0;
    if (!opensStream && !wholePage) {
      sound.refusal = "an Ogg stream that is not Vorbis";
      return sound;
    }
    // One logical stream: the decoder leaks what it read of a chained link
    // it cannot open, and no encoder of ours writes chains or multiplexes.
    if (!wholePage) serial = LittleEndian32(page + 14);
    if (wholePage && (opensStream || LittleEndian32(page + 14) != serial)) {
      sound.refusal = "an Ogg file of several streams (one is played)";
      return sound;
    }
    if (opensStream) {
      VorbisStream stream;
      sound.refusal = IdentificationRefusal(bytes.subspan(bodyAt, segments > 0 ? lacing[0] : 0), stream);
      if (!sound.ok()) return sound;
      longestBlock = std::max(longestBlock, stream.longBlock);
      lowestRate = std::min(lowestRate, stream.rate);
    }
    // All ones: no packet ends on this page; that says nothing yet.
    if (granule != 0 && granule != ~std::uint64_t{0} && body > 0) samples = true;
    wholePage = true;
    at = bodyAt + body;
  }
  // Not even one whole page: not recognisably Ogg.
  if (!wholePage) {
    sound.format = SoundFormat::kUnknown;
  } else if (!samples) {
    sound.refusal = "an Ogg stream without samples";
  } else if (packets * (longestBlock / 2) > std::uint64_t{kMaxSoundSeconds} * lowestRate) {
    // No packet decodes to more than half the long block.
    sound.refusal =
        RefusedLength("an Ogg Vorbis stream of up to", static_cast<double>(packets * (longestBlock / 2)) / lowestRate);
  } else {
    sound.bytes.assign(bytes.begin(), bytes.end());
  }
  return sound;
}

// The check, with formats it does not know passed as kUnknown.
PlayableSound Check(std::span<const unsigned char> bytes) {
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return CheckWave(bytes);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return CheckOgg(bytes);
  return {};
}

PlayableSound ReadAndCheck(const std::filesystem::path& file) {
  PlayableSound sound;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxSoundFileBytes) {
    sound.refusal = fmt::format("too large: {} bytes (at most {} MB)", size, kMaxSoundFileBytes >> 20);
    return sound;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    sound.refusal = "cannot be opened";
    return sound;
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
  std::array<char, 1 << 16> block{};
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    if (bytes.size() + static_cast<std::size_t>(in.gcount()) > kMaxSoundFileBytes) {
      sound.refusal = fmt::format("too large: more than {} MB", kMaxSoundFileBytes >> 20);
      return sound;
    }
    bytes.insert(bytes.end(), block.data(), block.data() + in.gcount());
  }
  if (in.bad()) {
    sound.refusal = "cannot be read";
    return sound;
  }
  return Check(bytes);
}

}  // namespace

std::string SoundRefusal(const std::filesystem::path& file) { return ReadAndCheck(file).refusal; }

PlayableSound CheckSoundBytes(std::span<const unsigned char> bytes) {
  PlayableSound sound = Check(bytes);
  if (sound.ok() && sound.format == SoundFormat::kUnknown) sound.refusal = "not a WAV or Ogg Vorbis sound";
  return sound;
}

PlayableSound ReadPlayableSound(const std::filesystem::path& file) {
  PlayableSound sound = ReadAndCheck(file);
  if (sound.ok() && sound.format == SoundFormat::kUnknown) sound.refusal = "not a WAV or Ogg Vorbis sound";
  return sound;
}

}  // namespace trovik
