/*
 * Replaces a file by filling a uniquely named temporary beside it and renaming that over the
 * target, and sweeps up temporaries left by writers that are gone. The two jobs share only the
 * name format: TemporaryPathFor builds it and WriterOf parses it back, so they must change
 * together. Failures are reported through errno, which is turned into text before the next file
 * call can overwrite it.
 */
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/file_calls.h"

namespace trovik {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

std::string TemporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

// Unique within the process (counter) and across processes (pid), so two
// writers never share a temporary file.
fs::path TemporaryPathFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.parent_path() / fmt::format("{}{}-{}", TemporaryPrefix(target), ::getpid(), counter.fetch_add(1));
}

// The writer's process id when `name` is one of `target`'s temporary files.
std::optional<pid_t> WriterOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  // For the target "save.json", the name "save.json.tmp-412-0" leaves "412-0" here: the dash is at
  // 3 and the writer is process 412.
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const size_t dash = rest.find('-');
  // Both numbers must be present. A further dash, as in "412-0-1", lands in the second part and
  // fails the digit test below.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // Digits too large for pid_t set ec. Zero is refused because kill() takes it to mean the
  // caller's process group, not one process.
  if (ec != std::errc() || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 delivers nothing and only asks whether the process exists.
bool WriterIsGone(pid_t pid) {
  if (pid == ::getpid()) return true;
  // EPERM: alive, under another user.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool WriteAll(const FileCalls& calls, int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = calls.write(fd, content.data(), content.size());
    if (written < 0) {
      // Interrupted before a byte was taken, so the same call is simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    // A write may accept fewer bytes than offered: if 4 of 10 go through, the next round offers
    // the remaining 6.
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a
// directory; the new content is already in place then, so this is best effort.
void SyncDirectory(const FileCalls& calls, const fs::path& directory) {
  const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  calls.fsync(fd);
  calls.close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view content, std::string* error) {
  const auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  // A path ending in a separator, such as "saves/", has an empty file name.
  if (target.filename().empty()) return fail(fmt::format("not a file path: {}", target.string()));

  // A bare "save.json" has an empty parent path, which could be neither created nor opened for the
  // directory sync.
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) return fail(fmt::format("cannot create directory {}: {}", directory.string(), ec.message()));

  const FileCalls& calls = ActiveFileCalls();
  const fs::path temporary = TemporaryPathFor(directory / target.filename());
  // O_EXCL makes an existing file of this name an error instead of overwriting it, for instance
  // one left by a former process with the same id.
  const int fd = calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(fmt::format("cannot create {}: {}", temporary.string(), ErrnoText()));

  // The data reaches the device before the rename makes it the target, so a
  // power loss cannot leave the new name on empty or partial content.
  std::string failure;
  if (!WriteAll(calls, fd, content)) {
    failure = fmt::format("cannot write {}: {}", temporary.string(), ErrnoText());
  } else if (calls.fsync(fd) != 0) {
    failure = fmt::format("cannot flush {}: {}", temporary.string(), ErrnoText());
  }
  // Runs after a failed write or flush too, so the descriptor is not leaked, but the message of
  // the first failure is the one kept.
  if (calls.close(fd) != 0 && failure.empty()) {
    failure = fmt::format("cannot close {}: {}", temporary.string(), ErrnoText());
  }
  if (failure.empty() && calls.rename(temporary.c_str(), target.c_str()) != 0) {
    failure = fmt::format("cannot replace {}: {}", target.string(), ErrnoText());
  }
  if (!failure.empty()) {
    calls.unlink(temporary.c_str());
    return fail(std::move(failure));
  }
  SyncDirectory(calls, directory);
  return true;
}

int RemoveStaleTemporaryFiles(const fs::path& target) {
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  // A directory that is missing or cannot be listed counts as nothing to remove.
  if (ec) return 0;
  int removed = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const auto pid = WriterOf(it->path().filename().string(), prefix);
    if (!pid || !WriterIsGone(*pid)) continue;
    std::error_code typeError;
    // is_regular_file follows links, so a link to a regular file passes it and needs the second
    // test.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (ActiveFileCalls().unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace trovik
