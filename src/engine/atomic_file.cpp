#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace trovik {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Unique within the process (counter) and across processes (pid), so two
// writers never share a temporary file.
fs::path TemporaryPathFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name =
      fmt::format("{}.tmp-{}-{}", target.filename().string(), ::getpid(), counter.fetch_add(1));
  return target.parent_path() / name;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable. Some file systems refuse to sync a
// directory; the new content is already in place then, so this is best effort.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view content, std::string* error) {
  const auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  if (target.filename().empty()) return fail(fmt::format("not a file path: {}", target.string()));

  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) return fail(fmt::format("cannot create directory {}: {}", directory.string(), ec.message()));

  const fs::path temporary = TemporaryPathFor(directory / target.filename());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(fmt::format("cannot create {}: {}", temporary.string(), ErrnoText()));

  std::string failure;
  if (!WriteAll(fd, content)) {
    failure = fmt::format("cannot write {}: {}", temporary.string(), ErrnoText());
  } else if (::fsync(fd) != 0) {
    failure = fmt::format("cannot flush {}: {}", temporary.string(), ErrnoText());
  }
  if (::close(fd) != 0 && failure.empty()) {
    failure = fmt::format("cannot close {}: {}", temporary.string(), ErrnoText());
  }
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = fmt::format("cannot replace {}: {}", target.string(), ErrnoText());
  }
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return fail(std::move(failure));
  }
  SyncDirectory(directory);
  return true;
}

}  // namespace trovik
