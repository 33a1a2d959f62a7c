#include "backends/event_store/store_file.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "backends/event_store/event_store.h"

namespace trovik::events {

namespace {

// A second writer (another run on the same data directory) holds the write
// lock only for one insert: waiting a little is enough.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " sequence INTEGER PRIMARY KEY,"
    " session TEXT NOT NULL,"
    " wall_time_ms INTEGER NOT NULL,"
    " sdk TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " status INTEGER NOT NULL,"
    " value REAL,"  // NULL stands for NaN, which SQLite cannot keep as a REAL
    " stage TEXT NOT NULL,"
    " fields TEXT NOT NULL)";

constexpr const char* kInsert =
    "INSERT INTO events(session, wall_time_ms, sdk, kind, name, status, value, stage, fields)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

constexpr const char* kSelectAll =
    "SELECT sequence, session, wall_time_ms, sdk, kind, name, status, value, stage, fields"
    " FROM events ORDER BY sequence";

StoreFile Outcome(StoreFileState state, std::string why) {
  StoreFile f;
  f.state = state;
  f.why = std::move(why);
  return f;
}

// Runs a statement without parameters; the first column of its first row, if
// any, goes to `*answer`.
int Run(sqlite3* db, const char* sql, std::string* answer = nullptr) {
  std::string ignored;
  SqliteStatement s = Prepare(db, sql, &ignored);
  if (!s) return sqlite3_extended_errcode(db);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (answer && answer->empty()) {
      const unsigned char* text = sqlite3_column_text(s.get(), 0);
      *answer = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

StoreFile Failure(sqlite3* db, const char* doing) {
  const SqliteFailure f = LastFailure(db);
  const StoreFileState state = IsNotADatabase(f.code) ? StoreFileState::NotAStore : StoreFileState::Failed;
  return Outcome(state, fmt::format("{}: {}", doing, f.message));
}

// Checks the version of an existing file, or creates the schema in an empty
// one. Nothing is written before the file is known to be ours, so a file that
// is not is set aside as it was found. Ours are switched to WAL with
// synchronous=NORMAL, where each commit is one append to the log and a
// committed transaction survives the process dying at any point.
StoreFile CheckSchema(SqliteDb db) {
  std::string version, tables;
  if (Run(db.get(), "PRAGMA user_version", &version) != SQLITE_OK)
    return Failure(db.get(), "reading the schema version");
  if (Run(db.get(), "SELECT count(*) FROM sqlite_master", &tables) != SQLITE_OK)
    return Failure(db.get(), "reading the schema");
  const int v = std::atoi(version.c_str());
  if (v > kSchemaVersion)
    return Outcome(StoreFileState::Newer, fmt::format("written by a newer version (schema {})", v));
  if (v == 0 && tables != "0") return Outcome(StoreFileState::NotAStore, "another program's database");
  StoreFile f;
  std::string error;
  if (v == kSchemaVersion) {
    f.insert = Prepare(db.get(), kInsert, &error);
    if (!f.insert) return Outcome(StoreFileState::NotAStore, fmt::format("unexpected schema: {}", error));
  }
  // Later schema versions migrate here, one step per version.

  std::string mode;
  if (Run(db.get(), "PRAGMA journal_mode = WAL", &mode) != SQLITE_OK) return Failure(db.get(), "opening it");
  if (mode != "wal") return Outcome(StoreFileState::Failed, fmt::format("write-ahead logging unavailable ({})", mode));
  if (Run(db.get(), "PRAGMA synchronous = NORMAL") != SQLITE_OK) return Failure(db.get(), "opening it");
  if (v == 0) {
    // Two runs may create the store at once: the second finds the table there.
    if (Run(db.get(), "BEGIN IMMEDIATE") != SQLITE_OK || Run(db.get(), kCreateSchema) != SQLITE_OK ||
        Run(db.get(), fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str()) != SQLITE_OK) {
      StoreFile failed = Failure(db.get(), "creating the schema");
      Run(db.get(), "ROLLBACK");
      return failed;
    }
    if (Run(db.get(), "COMMIT") != SQLITE_OK) return Failure(db.get(), "creating the schema");
    f.insert = Prepare(db.get(), kInsert, &error);
    if (!f.insert) return Outcome(StoreFileState::Failed, fmt::format("creating the schema: {}", error));
  }
  f.state = StoreFileState::Ready;
  f.db = std::move(db);
  return f;
}

std::string TimeStamp() {
  const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  return fmt::format("{:%Y%m%dT%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)));
}

std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : std::string();
}

}  // namespace

StoreFile OpenStoreFile(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    return Outcome(StoreFileState::Failed,
                   fmt::format("cannot open it: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  return CheckSchema(std::move(db));
}

bool SetStoreFileAside(const std::filesystem::path& file, std::filesystem::path* aside, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string base = file.string() + ".corrupt-" + TimeStamp();
  fs::path target = base;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = fmt::format("{}-{}", base, n);
  fs::rename(file, target, ec);
  if (ec) {
    *error = fmt::format("cannot rename it: {}", ec.message());
    return false;
  }
  // A log or journal left beside the old file would be replayed into the
  // fresh one: it goes with its file. The shared-memory index is rebuilt.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
  }
  fs::remove(file.string() + "-shm", ec);
  *aside = target;
  return true;
}

bool ReadEvents(sqlite3* db, std::vector<StoredEvent>* events, std::string* error) {
  SqliteStatement s = Prepare(db, kSelectAll, error);
  if (!s) return false;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    StoredEvent& e = events->emplace_back();
    e.sequence = sqlite3_column_int64(s.get(), 0);
    e.session = Text(s.get(), 1);
    e.wallTimeMs = sqlite3_column_int64(s.get(), 2);
    e.sdk = Text(s.get(), 3);
    e.kind = Text(s.get(), 4);
    e.name = Text(s.get(), 5);
    e.status = sqlite3_column_int64(s.get(), 6);
    e.value = sqlite3_column_type(s.get(), 7) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                              : sqlite3_column_double(s.get(), 7);
    e.stage = Text(s.get(), 8);
    e.fields = Text(s.get(), 9);
  }
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  return true;
}

}  // namespace trovik::events
