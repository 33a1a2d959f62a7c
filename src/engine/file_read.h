// Reading a small private-data file whole, refusing anything that is not a
// regular file (a named pipe would block the reader for ever, a device could
// stream without end).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace trovik {

struct FileRead {
  enum class Outcome { Read, Missing, NotRegular, Unreadable };
  Outcome outcome = Outcome::Unreadable;
  std::string text;  // when Read
  std::string why;   // when NotRegular or Unreadable, e.g. "a named pipe, not a regular file"
};

// Follows a symbolic link to its file. A file larger than `maxBytes` is
// Unreadable (private-data files are small; a huge one is not ours).
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes = std::size_t{1} << 20);

}  // namespace trovik
