// What a sound file says about itself before it is played: whether it holds
// any samples, and whether its header is one a decoder can be trusted with.
//
// Sound decoders allocate what a header claims (a data chunk of 4 GB in a
// 1 KB file) and resample whatever rate it names to the device's (a 2 Hz WAV
// grows 22,050-fold), so the header is checked here first. The store refuses
// a sound once, with one line, and the sound is silent; the desktop mixer
// plays only bytes that passed the same check (ReadPlayableSound).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace trovik {

inline constexpr int kMinSoundRate = 8000;     // Hz
inline constexpr int kMaxSoundRate = 192000;   // Hz
inline constexpr int kMaxSoundChannels = 8;
// Six minutes: decoded at 44.1 kHz stereo 16-bit, as the desktop mixer holds
// an effect, that is 64 MB. For Ogg the length is bounded from above (every
// packet counted as a long block), so a stream somewhat shorter may be refused.
inline constexpr int kMaxSoundSeconds = 360;
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

enum class SoundFormat { kUnknown, kWave, kOggVorbis };

struct PlayableSound {
  SoundFormat format = SoundFormat::kUnknown;
  // The bytes a decoder is given: a WAV rewritten as its format and data
  // chunks alone (sizes exact, other chunks dropped); an Ogg as it is.
  std::vector<unsigned char> bytes;
  std::string refusal;  // why it is not played; empty when it is
  bool ok() const { return refusal.empty(); }
};

// Why the file is not a playable sound, or empty when it is (or is in a
// format that is left to the backend). Knows RIFF WAVE and Ogg Vorbis.
std::string SoundRefusal(const std::filesystem::path& file);

// The file read and checked for a decoder; a format other than RIFF WAVE and
// Ogg Vorbis is refused too.
PlayableSound ReadPlayableSound(const std::filesystem::path& file);
PlayableSound CheckSoundBytes(std::span<const unsigned char> bytes);

}  // namespace trovik
