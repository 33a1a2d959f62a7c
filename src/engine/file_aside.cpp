#include "engine/file_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace trovik {

namespace fs = std::filesystem;

namespace {

// 0 when moved; else the errno, EEXIST when `to` is taken.
int RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // No atomic no-replace rename here: a hard link fails on a taken name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // No hard links either (or a directory): check, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  return errno;
}

}  // namespace

FileAside KeepFileAside(const fs::path& file, const std::function<std::string(int)>& suffixFor, int limit) {
  FileAside result;
  for (int n = 1; n <= limit; ++n) {
    fs::path candidate = file;
    candidate += suffixFor(n);
    const int error = RenameWithoutReplacing(file, candidate);
    if (error == 0) {
      result.outcome = FileAside::Outcome::Kept;
      result.keptAs = candidate;
      return result;
    }
    if (error != EEXIST) {
      result.outcome = FileAside::Outcome::Failed;
      result.error = std::error_code(error, std::generic_category()).message();
      return result;
    }
  }
  result.outcome = FileAside::Outcome::NoFreeName;
  return result;
}

}  // namespace trovik
