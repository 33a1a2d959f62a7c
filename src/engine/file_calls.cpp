/*
 * Holds one process-wide set of file calls, which starts as the system calls and can be replaced
 * for a scope.
 */
#include "engine/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace trovik {

namespace {

FileCalls& Active() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static FileCalls calls = SystemFileCalls();
  return calls;
}

}  // namespace

FileCalls SystemFileCalls() {
  FileCalls calls;
  calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  calls.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
  calls.fsync = [](int fd) { return ::fsync(fd); };
  calls.close = [](int fd) { return ::close(fd); };
  calls.rename = [](const char* from, const char* to) { return std::rename(from, to); };
  calls.unlink = [](const char* path) { return ::unlink(path); };
  return calls;
}

const FileCalls& ActiveFileCalls() { return Active(); }

// The replaced set is kept here and put back by the destructor, so nested scopes must end in
// reverse order.
ScopedFileCalls::ScopedFileCalls(FileCalls calls) : previous_(std::exchange(Active(), std::move(calls))) {}

ScopedFileCalls::~ScopedFileCalls() { Active() = std::move(previous_); }

}  // namespace trovik
