// A store that cannot be used costs the game one error line and nothing else:
// the file that is not a store is kept aside, an unusable directory or a full
// disk turns the store off.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "backends/event_store/event_store.h"
#include "eventstore/event_samples.h"
#include "support/engine_fixture.h"
#include "support/log_lines.h"

namespace trovik::test {
namespace {

namespace fs = std::filesystem;
using events::EventStore;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("events.sqlite3.corrupt-")) found.push_back(entry.path());
  return found;
}

struct NotAStoreCase {
  const char* what;
  void (*make)(const fs::path& file);
};

void PrintTo(const NotAStoreCase& c, std::ostream* os) { *os << c.what; }

const NotAStoreCase kNotAStoreCases[] = {
    {"text file", [](const fs::path& f) { std::ofstream(f) << "these are not the events you are looking for\n"; }},
    {"damaged database header",
     [](const fs::path& f) {
       RunSql(f, "PRAGMA user_version = 1; CREATE TABLE events(x); INSERT INTO events VALUES (1);");
       std::string bytes = FileBytes(f);
       for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
       std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
     }},
    {"another program's database", [](const fs::path& f) { RunSql(f, "CREATE TABLE settings(key, value);"); }},
    {"version 1 without the events table", [](const fs::path& f) { RunSql(f, "PRAGMA user_version = 1;"); }},
};

class EventStoreNotAStore : public ::testing::TestWithParam<NotAStoreCase> {};

TEST_P(EventStoreNotAStore, IsKeptAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir.path() / events::kStoreFileName;
  GetParam().make(file);
  const std::string original = FileBytes(file);
  Log::Get().Clear();

  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("EventStore: " + file.string() + " was not an event store (")) << errors[0];
  EXPECT_NE(errors[0].find("kept as events.sqlite3.corrupt-"), std::string::npos) << errors[0];
  EXPECT_TRUE(errors[0].ends_with("; a fresh store was started")) << errors[0];
  // The old file is kept byte for byte, under the name the line gives.
  const auto aside = SetAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(errors[0].find(aside[0].filename().string()), std::string::npos);
  EXPECT_TRUE(FileBytes(aside[0]) == original) << "the file set aside differs from the one found";
  // The fresh store works and starts empty.
  EXPECT_EQ(store->Count(), 0);
  EXPECT_TRUE(store->Append(Design("ViewHint:Stage001")));
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(ErrorLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, EventStoreNotAStore, ::testing::ValuesIn(kNotAStoreCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST(EventStoreFailure, DamageFoundWhileAppendingSetsTheFileAsideOnce) {
  TempDir dir;
  const fs::path file = dir.path() / events::kStoreFileName;
  {
    auto store = EventStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(store);
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(store->Append(Design("ViewHint:Stage001")));
  }
  // The header and the schema page stay whole, so opening finds nothing wrong;
  // the last pages, where the next event goes, are overwritten.
  const auto size = fs::file_size(file);
  ASSERT_GT(size, 4u * 4096u);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string junk(3 * 4096, 'Z');
    f.seekp(static_cast<std::streamoff>(size - junk.size()));
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  Log::Get().Clear();
  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  EXPECT_TRUE(store->Append(Design("ViewHint:Stage002")));
  EXPECT_TRUE(store->Append(Design("ViewHint:Stage003")));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("EventStore: " + file.string() + " was damaged (")) << errors[0];
  EXPECT_TRUE(errors[0].ends_with("; a fresh store was started")) << errors[0];
  ASSERT_EQ(SetAsideFiles(dir.path()).size(), 1u);
  EXPECT_EQ(fs::file_size(SetAsideFiles(dir.path())[0]), size);
  // The event that found the damage is in the fresh store, with the next one.
  const auto all = store->ReadAll();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "ViewHint:Stage002");
  EXPECT_EQ(all[1].name, "ViewHint:Stage003");
}

TEST(EventStoreFailure, SecondSetAsideGetsItsOwnName) {
  TempDir dir;
  const fs::path file = dir.path() / events::kStoreFileName;
  for (int i = 0; i < 2; ++i) {
    std::ofstream(file, std::ios::trunc) << "garbage " << i;
    ASSERT_TRUE(EventStore::Open(dir.path(), nullptr));
  }
  EXPECT_EQ(SetAsideFiles(dir.path()).size(), 2u);
}

TEST(EventStoreFailure, NewerSchemaIsLeftAloneAndNotUsed) {
  TempDir dir;
  ASSERT_TRUE(EventStore::Open(dir.path(), nullptr));
  const fs::path file = dir.path() / events::kStoreFileName;
  RunSql(file, "PRAGMA user_version = 7;");
  const std::string before = FileBytes(file);
  Log::Get().Clear();
  std::string error;
  EXPECT_FALSE(EventStore::Open(dir.path(), &error));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"EventStore: no event store this run: " + file.string() +
                                                   ": written by a newer version (schema 7)"});
  EXPECT_EQ(error, ErrorLines()[0]);
  EXPECT_TRUE(FileBytes(file) == before) << "the newer store was changed";
  EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
}

TEST(EventStoreFailure, DirectoryUnderAFileGivesOneLineAndNoStore) {
  // Root may write anywhere, so the directory is made impossible rather than read-only.
  TempDir dir;
  std::ofstream(dir.path() / "plain-file") << "x";
  Log::Get().Clear();
  std::string error;
  EXPECT_FALSE(EventStore::Open(dir.path() / "plain-file" / "data", &error));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("EventStore: no event store this run: cannot use the data directory "))
      << errors[0];
  EXPECT_EQ(error, errors[0]);
}

TEST(EventStoreFailure, StoreFileThatIsADirectoryGivesOneLineAndNoStore) {
  TempDir dir;
  fs::create_directory(dir.path() / events::kStoreFileName);
  Log::Get().Clear();
  EXPECT_FALSE(EventStore::Open(dir.path(), nullptr));
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("EventStore: no event store this run: ")) << errors[0];
}

// In a child limited to a small file size (a full disk, as far as SQLite can
// tell): appends until the store turns off. Exit status 0 when that cost
// exactly one error line and the events stored before it are readable.
[[noreturn]] void FillTheDisk(const fs::path& dir) {
  auto store = EventStore::Open(dir, nullptr);
  if (!store) _exit(10);
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{256 * 1024, 256 * 1024};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
  Log::Get().Clear();
  auto e = Design("ViewHint:Stage001");
  e.fields = "{\"filler\":\"" + std::string(4000, 'x') + "\"}";
  int stored = 0;
  while (stored < 1000 && store->Append(e)) ++stored;
  if (stored == 0 || stored == 1000) _exit(12);
  if (store->enabled() || store->Append(e)) _exit(13);
  const auto errors = ErrorLines();
  if (errors.size() != 1) _exit(14);
  if (!errors[0].starts_with("EventStore: event not stored: ") ||
      !errors[0].ends_with("; no more events are stored this run"))
    _exit(15);
  _exit(0);
}

TEST(EventStoreFailure, FullDiskTurnsTheStoreOffWithOneLine) {
  TempDir dir;
  const pid_t pid = fork();
  if (pid == 0) FillTheDisk(dir.path());
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // What was stored before the disk filled is intact.
  auto store = EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_GT(store->Count(), 0);
}

}  // namespace
}  // namespace trovik::test
