// The order of the calls that make a whole-file write durable, and what a
// failure at each of them leaves on disk.
//
// The order is checked through the seam the writer makes its calls through
// (engine/file_calls.h) rather than by tracing the process with strace: the
// seam works as root and without privileges, in containers that forbid ptrace,
// and under the leak sanitizer (which refuses to run under ptrace), and it sees
// which descriptor each flush is for. The game's only writer of private data
// is this function, and the runner's saves go through it (tests below and the
// kill test use the real game).
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/atomic_file.h"
#include "engine/file_calls.h"
#include "support/engine_fixture.h"

namespace trovik::savefaults {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string AtomicReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The system calls, each noted as "<call> <what>" where <what> is a path's file
// name or the file name the descriptor was opened on.
struct CallLog {
  std::vector<std::string> calls;
  std::map<int, std::string> opened;

  FileCalls Recording() {
    FileCalls system = SystemFileCalls();
    FileCalls c = system;
    c.open = [this, system](const char* path, int flags, mode_t mode) {
      const int fd = system.open(path, flags, mode);
      const std::string name = fs::path(path).filename().string() + ((flags & O_DIRECTORY) ? "/" : "");
      if (fd >= 0) opened[fd] = name;
      calls.push_back("open " + name);
      return fd;
    };
    c.write = [this, system](int fd, const void* data, size_t size) {
      calls.push_back("write " + opened[fd]);
      return system.write(fd, data, size);
    };
    c.fsync = [this, system](int fd) {
      calls.push_back("fsync " + opened[fd]);
      return system.fsync(fd);
    };
    c.close = [this, system](int fd) {
      calls.push_back("close " + opened[fd]);
      return system.close(fd);
    };
    c.rename = [this, system](const char* from, const char* to) {
      calls.push_back("rename " + fs::path(from).filename().string() + " " + fs::path(to).filename().string());
      return system.rename(from, to);
    };
    c.unlink = [this, system](const char* path) {
      calls.push_back("unlink " + fs::path(path).filename().string());
      return system.unlink(path);
    };
    return c;
  }
};

TEST(AtomicWriteOrder, DataIsFlushedBeforeTheRenameAndTheDirectoryAfterIt) {
  test::TempDir dir;
  const fs::path target = dir.path() / "data" / "SaveData";
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  CallLog log;
  {
    ScopedFileCalls seam(log.Recording());
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "new record", &error)) << error;
  }
  ASSERT_FALSE(log.calls.empty());
  const std::string temporary = log.calls[0].substr(5);
  EXPECT_THAT(temporary, ::testing::MatchesRegex("SaveData\\.tmp-[0-9]+-[0-9]+"));
  EXPECT_EQ(log.calls, (std::vector<std::string>{
                           "open " + temporary,
                           "write " + temporary,
                           "fsync " + temporary,
                           "close " + temporary,
                           "rename " + temporary + " SaveData",
                           "open data/",
                           "fsync data/",
                           "close data/",
                       }));
  EXPECT_EQ(AtomicReadFile(target), "new record");
  EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"SaveData"});
}

// One call fails as it would on a full disk, a read-only file system or a
// failing device: the old file stays whole and no temporary file is left.
struct InjectedFault {
  const char* name;
  const char* call;  // the call that fails
  int error;
  const char* described;  // in the error text
};

void PrintTo(const InjectedFault& v, std::ostream* os) { *os << v.name; }

class AtomicWriteFault : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(AtomicWriteFault, KeepsTheOldFileAndRemovesTheTemporary) {
  const InjectedFault& f = GetParam();
  test::TempDir dir;
  const fs::path target = dir.path() / "SaveData";
  ASSERT_TRUE(WriteFileAtomically(target, "the last good record"));
  FileCalls calls = SystemFileCalls();
  const FileCalls system = calls;
  const std::string call = f.call;
  const int error = f.error;
  auto failing = [error](auto result) {
    errno = error;
    return result;
  };
  if (call == "open") calls.open = [&](const char*, int, mode_t) { return failing(-1); };
  // A full disk takes part of the data first, then refuses the rest.
  bool first = true;
  if (call == "write")
    calls.write = [&](int fd, const void* data, size_t size) -> ssize_t {
      if (first) {
        first = false;
        return system.write(fd, data, std::min<size_t>(size, 5));
      }
      return failing(-1);
    };
  if (call == "fsync") calls.fsync = [&](int) { return failing(-1); };
  if (call == "close")
    calls.close = [&](int fd) {
      system.close(fd);
      return failing(-1);
    };
  if (call == "rename") calls.rename = [&](const char*, const char*) { return failing(-1); };
  std::string message;
  {
    ScopedFileCalls seam(calls);
    EXPECT_FALSE(WriteFileAtomically(target, "a new record that does not fit", &message));
  }
  EXPECT_THAT(message, HasSubstr(f.described));
  EXPECT_THAT(message, HasSubstr(std::error_code(f.error, std::generic_category()).message()));
  EXPECT_EQ(AtomicReadFile(target), "the last good record");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"SaveData"});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AtomicWriteFault,
    ::testing::Values(InjectedFault{"ReadOnlyFileSystem", "open", EROFS, "cannot create"},
                      InjectedFault{"NoPermission", "open", EACCES, "cannot create"},
                      InjectedFault{"DiskFull", "write", ENOSPC, "cannot write"},
                      InjectedFault{"FileTooLarge", "write", EFBIG, "cannot write"},
                      InjectedFault{"FlushFails", "fsync", EIO, "cannot flush"},
                      InjectedFault{"QuotaAtClose", "close", EDQUOT, "cannot close"},
                      InjectedFault{"RenameRefused", "rename", EROFS, "cannot replace"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trovik::savefaults
