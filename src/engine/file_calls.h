// The system calls the private-data files are written through.
//
// Tests swap them to record the order of the calls or to make one of them fail
// as a full disk or a read-only file system would. That works the same with or
// without privileges: a chmod does not stop root, and a real full or read-only
// mount needs root to set up.
#pragma once

#include <sys/types.h>

#include <functional>

namespace trovik {

struct FileCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
};

// The plain system calls.
FileCalls SystemFileCalls();
// The calls in use; the system ones unless a ScopedFileCalls is alive.
const FileCalls& ActiveFileCalls();

// Puts `calls` in place for its lifetime (tests only; not thread-safe).
class ScopedFileCalls {
 public:
  explicit ScopedFileCalls(FileCalls calls);
  ~ScopedFileCalls();
  ScopedFileCalls(const ScopedFileCalls&) = delete;
  ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

 private:
  FileCalls previous_;
};

}  // namespace trovik
