// Sound files decoded to samples for the browser's audio graph: RIFF WAVE
// (8, 16, 24 and 32-bit integer PCM, 32-bit float) and Ogg Vorbis (stb_vorbis).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trovik::web {

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // planar: every sample of channel 0, then channel 1, ...
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// False with `error` when the file cannot be read or is in no format above.
bool DecodeSoundFile(const std::filesystem::path& file, DecodedSound& out, std::string& error);
bool DecodeSoundBytes(const std::vector<unsigned char>& bytes, DecodedSound& out, std::string& error);

}  // namespace trovik::web
