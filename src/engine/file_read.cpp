/*
 * Reads a whole file into memory after checking both the path and the opened descriptor. Each
 * refusal becomes an outcome with a reason, and text is filled only when the read reached the end
 * of the file. The size limit is tested once before reading and again after each block.
 */
#include "engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace trovik {

namespace {

// Uses the current errno, so call it before anything else that could overwrite it.
std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

FileRead Refused(FileRead::Outcome outcome, std::string why) {
  FileRead result;
  result.outcome = outcome;
  result.why = std::move(why);
  return result;
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  struct stat st;
  // Checking before the open matters because opening a device can itself have side effects.
  if (::stat(file.c_str(), &st) != 0) {
    // ENOTDIR: a file where a directory of the path should be; nothing there either.
    if (errno == ENOENT || errno == ENOTDIR) return Refused(FileRead::Outcome::Missing, "");
    return Refused(FileRead::Outcome::Unreadable, ErrnoText());
  }
  if (!S_ISREG(st.st_mode)) return Refused(FileRead::Outcome::NotRegular, KindOf(st.st_mode));
  // Non-blocking, so a pipe swapped in after the check cannot hang the open;
  // the descriptor is checked again below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // The file can vanish between the check and the open, which still counts as missing.
    if (errno == ENOENT) return Refused(FileRead::Outcome::Missing, "");
    return Refused(FileRead::Outcome::Unreadable, fmt::format("cannot be opened: {}", ErrnoText()));
  }
  FileRead result;
  // Asks the descriptor, not the path, since the path may by now name a different file.
  if (::fstat(fd, &st) != 0) {
    result = Refused(FileRead::Outcome::Unreadable, ErrnoText());
  } else if (!S_ISREG(st.st_mode)) {
    result = Refused(FileRead::Outcome::NotRegular, KindOf(st.st_mode));
  } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    result = Refused(FileRead::Outcome::Unreadable, fmt::format("{} bytes, larger than any file of ours", st.st_size));
  } else {
    result.outcome = FileRead::Outcome::Read;
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      // A signal interrupted the read before any data arrived, so it is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        // Replacing the whole result also drops the text gathered so far.
        result = Refused(FileRead::Outcome::Unreadable, fmt::format("cannot be read: {}", ErrnoText()));
        break;
      }
      if (got == 0) break;
      result.text.append(buffer, static_cast<std::size_t>(got));
      // The file may grow after its size was taken. With a limit of 10000, two full blocks make
      // 16384 bytes and are refused, while exactly 10000 bytes pass.
      if (result.text.size() > maxBytes) {
        result = Refused(FileRead::Outcome::Unreadable, "grew larger than any file of ours while read");
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

}  // namespace trovik
