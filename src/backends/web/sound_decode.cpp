/*
 * Turns the bytes of a sound file into planar float samples. DecodeSoundFile loads the whole file
 * and hands it to DecodeSoundBytes, which picks a decoder by the leading signature, not by the
 * file name. Both decoders check the stream's parameters before they size the output, then reorder
 * interleaved frames so that each channel is one contiguous run. A false result comes with a short
 * reason in the error string.
 */
#include "backends/web/sound_decode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace trovik::web {

namespace {

// Reads little-endian byte by byte, so the pointer needs no alignment. The top byte is widened
// first because shifting 128 or more left by 24 would not fit an int. Bytes 44 AC 00 00 give
// 44100.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// One sample of `bits` at `p`, as -1..1.
float Sample(const unsigned char* p, int bits, bool isFloat) {
  switch (bits) {
    // 8-bit WAVE samples are unsigned with silence at 128: 0 gives -1, 255 gives about 0.992.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign of bit 23: FF FF FF reads as 16777215 and becomes -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    case 32:
      if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    default: return 0;
  }
}

bool DecodeWave(const std::vector<unsigned char>& b, DecodedSound& out, std::string& error) {
  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks start after the 12-byte RIFF/WAVE header; each has a 4-byte tag and a 4-byte size.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32(&b[at + 4]);
    const std::size_t body = at + 8;
    // A chunk may claim more bytes than the file holds; a truncated file then plays as far as it
    // goes.
    const std::size_t avail = std::min<std::size_t>(size, b.size() - body);
    if (!std::memcmp(&b[at], "fmt ", 4) && avail >= 16) {
      format = U16(&b[body]);
      channels = U16(&b[body + 2]);
      rate = static_cast<int>(U32(&b[body + 4]));
      bits = U16(&b[body + 14]);
      if (format == 0xFFFE && avail >= 26) format = U16(&b[body + 24]);  // extensible: the sub-format
    } else if (!std::memcmp(&b[at], "data", 4)) {
      data = &b[body];
      dataSize = avail;
    }
    // Chunks are padded to an even length: a 5-byte body is followed by one filler byte.
    at = body + size + (size & 1);
  }
  const bool isFloat = format == 3;
  // These limits also keep frameBytes above zero for the division below.
  if ((format != 1 && !isFloat) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32) || (isFloat && bits != 32)) {
    error = "unsupported WAVE format";
    return false;
  }
  if (!data || dataSize == 0) {
    error = "no samples";
    return false;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
  // A partial last frame is dropped: 10 bytes of 16-bit stereo (4 per frame) give 2 frames.
  const std::size_t frames = dataSize / frameBytes;
  out.sampleRate = rate;
  out.channels = channels;
  out.samples.assign(frames * channels, 0);
  // With 3 stereo frames, the right sample of frame 1 goes to index 1 * 3 + 1 = 4.
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      out.samples[c * frames + f] = Sample(data + f * frameBytes + c * (bits / 8), bits, isFloat);
  return frames > 0 || (error = "no samples", false);
}

bool DecodeVorbis(const std::vector<unsigned char>& b, DecodedSound& out, std::string& error) {
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &pcm);
  // The decoder allocates the samples with malloc; owning them before the check frees them on the
  // early return too.
  std::unique_ptr<short, decltype(&std::free)> owned(pcm, &std::free);
  if (frames <= 0 || channels < 1 || rate < 1000) {
    error = frames == 0 ? "no samples" : "not a readable Ogg Vorbis stream";
    return false;
  }
  out.sampleRate = rate;
  out.channels = channels;
  const auto n = static_cast<std::size_t>(frames);
  out.samples.assign(n * channels, 0);
  for (std::size_t f = 0; f < n; ++f)
    for (int c = 0; c < channels; ++c) out.samples[c * n + f] = static_cast<float>(pcm[f * channels + c]) / 32768.0f;
  return true;
}

}  // namespace

bool DecodeSoundBytes(const std::vector<unsigned char>& bytes, DecodedSound& out, std::string& error) {
  // Clears an earlier result, so a reused object keeps no old samples.
  out = {};
  if (bytes.size() >= 12 && !std::memcmp(bytes.data(), "RIFF", 4) && !std::memcmp(bytes.data() + 8, "WAVE", 4))
    return DecodeWave(bytes, out, error);
  if (bytes.size() >= 4 && !std::memcmp(bytes.data(), "OggS", 4)) return DecodeVorbis(bytes, out, error);
  error = "neither a WAVE nor an Ogg file";
  return false;
}

bool DecodeSoundFile(const std::filesystem::path& file, DecodedSound& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeSoundBytes(bytes, out, error);
}

}  // namespace trovik::web
