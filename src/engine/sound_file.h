// What a sound file says about itself before it is played: whether it holds
// any samples at all. A file that is only a header would play as nothing, and
// on some backends fail to open at every play; the store refuses it once, with
// one line, and the sound is silent.
#pragma once

#include <filesystem>
#include <string>

namespace trovik {

// Why the file is not a playable sound, or empty when it is (or is in a
// format that is left to the backend). Knows RIFF WAVE (a "data" chunk with
// bytes in it) and Ogg (a page past the stream headers).
std::string SoundRefusal(const std::filesystem::path& file);

}  // namespace trovik
