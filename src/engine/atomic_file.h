// Whole-file replacement that a crash or power loss cannot leave half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trovik {

// Replaces `target` with `content`: the bytes go to a temporary file in the same
// directory, are flushed to the device, and the temporary file is renamed over
// the target, so readers see either the old file or the new one. Creates the
// directory when needed. On failure returns false, leaves the old file as it was,
// removes the temporary file and, when `error` is given, describes what failed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         std::string* error = nullptr);

}  // namespace trovik
