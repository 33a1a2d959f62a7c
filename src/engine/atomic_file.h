// Whole-file replacement that a crash or power loss cannot leave half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trovik {

// Replaces `target` with `content`: the bytes go to a temporary file in the same
// directory ("<name>.tmp-<pid>-<n>"), are flushed to the device, the temporary
// file is renamed over the target and the directory is flushed, so readers see
// either the old file or the new one. Creates the directory when needed. On
// failure returns false, leaves the old file as it was, removes the temporary
// file and, when `error` is given, describes what failed.
// The calls go through ActiveFileCalls() (engine/file_calls.h).
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         std::string* error = nullptr);

// A process killed between writing its temporary file and the rename leaves the
// temporary file behind. This removes the ones of `target` whose writer is gone:
// its process no longer exists, or it is this process (a former one with the
// same id; every write is synchronous, so none of ours is under way). Only
// regular files named exactly as above, beside `target`. Returns how many.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

}  // namespace trovik
