/*
 * Appends events to one SQLite file through a single prepared insert, and reads them back for
 * reports. Open settles which file is used, moving aside one that is no store, and hands the
 * connection and insert to the object. Append runs Insert, and a failed step goes to Recover,
 * which either replaces a corrupt file and retries or drops both handles. The null connection is
 * then the off switch that Append, ReadAll and Count test. ReadEventStore stands apart, with a
 * read-only connection of its own.
 */
#include "backends/event_store/event_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "backends/event_store/store_file.h"
#include "engine/log.h"

namespace trovik::events {

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Unique enough to tell the runs in one store apart, and readable: the start
// time in UTC, then random digits for runs started in the same second.
std::string NewSessionId() {
  std::random_device random;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Mixing in the process id keeps two processes apart even when both draw the same random number.
  return fmt::format("{:%Y%m%dT%H%M%SZ}-{:08x}", fmt::gmtime(now), random() ^ static_cast<unsigned>(getpid()));
}

// Logs before the text is moved into `*error`, which may be null.
bool Fail(std::string* error, std::string text) {
  trovik::debug::LogError(text);
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::unique_ptr<EventStore> EventStore::Open(const std::filesystem::path& dataDir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Fail(error, fmt::format("EventStore: no event store this run: cannot use the data directory {}: {}",
                            dataDir.string(), ec.message()));
    return nullptr;
  }
  const std::filesystem::path file = dataDir / kStoreFileName;
  StoreFile f = OpenStoreFile(file);
  std::string setAside;
  // Only NotAStore leads to a rename; Newer and Failed fall through to the state check below with
  // the file left in place. The failed open has already closed its connection, so the file is free
  // to move.
  if (f.state == StoreFileState::NotAStore) {
    const std::string why = f.why;
    std::filesystem::path aside;
    std::string renameError;
    if (!SetStoreFileAside(file, &aside, &renameError)) {
      Fail(error, fmt::format("EventStore: no event store this run: {} is not an event store ({}) and {}",
                              file.string(), why, renameError));
      return nullptr;
    }
    f = OpenStoreFile(file);
    setAside = fmt::format("{} was not an event store ({}); kept as {}", file.string(), why, aside.filename().string());
  }
  if (f.state != StoreFileState::Ready) {
    Fail(error, setAside.empty()
                    ? fmt::format("EventStore: no event store this run: {}: {}", file.string(), f.why)
                    : fmt::format("EventStore: {}, and no fresh store could be made: {}", setAside, f.why));
    return nullptr;
  }
  if (!setAside.empty()) trovik::debug::LogError(fmt::format("EventStore: {}; a fresh store was started", setAside));
  return std::unique_ptr<EventStore>(new EventStore(file, std::move(f.db), std::move(f.insert)));
}

EventStore::EventStore(std::filesystem::path path, SqliteDb db, SqliteStatement insert)
    : path_(std::move(path)), db_(std::move(db)), insert_(std::move(insert)), session_(NewSessionId()) {}

EventStore::~EventStore() = default;

bool EventStore::Append(const StoredEvent& event) {
  // Set before the insert, and even while the store is off, so a progression event with no stage
  // of its own is filed under its own name: "stage7" gets stage "stage7", and so do later events
  // that leave the stage empty.
  if (event.kind == kind::Progression) currentStage_ = event.name;
  if (!db_) return false;
  const int rc = Insert(event);
  return rc == SQLITE_DONE || Recover(event);
}

int EventStore::Insert(const StoredEvent& e) {
  sqlite3_stmt* s = insert_.get();
  const std::string& session = e.session.empty() ? session_ : e.session;
  const std::string& stage = !e.stage.empty() ? e.stage : currentStage_;
  const char* fields = e.fields.empty() ? "{}" : e.fields.c_str();
  // The strings outlive the step, so SQLite need not copy them.
  sqlite3_bind_text(s, 1, session.data(), static_cast<int>(session.size()), SQLITE_STATIC);
  sqlite3_bind_int64(s, 2, e.wallTimeMs != 0 ? e.wallTimeMs : NowMs());
  sqlite3_bind_text(s, 3, e.sdk.data(), static_cast<int>(e.sdk.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 4, e.kind.data(), static_cast<int>(e.kind.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 5, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
  sqlite3_bind_int64(s, 6, e.status);
  if (std::isnan(e.value))
    sqlite3_bind_null(s, 7);
  else
    sqlite3_bind_double(s, 7, e.value);
  sqlite3_bind_text(s, 8, stage.data(), static_cast<int>(stage.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 9, fields, -1, SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  // The statement must be reset before parameters can be bound again. The step's code is returned
  // instead of the reset's, which would be SQLITE_OK, not SQLITE_DONE, after a stored event.
  sqlite3_reset(s);
  return rc;
}

bool EventStore::Recover(const StoredEvent& event) {
  // Copied now because the message belongs to the connection, which is closed below while the log
  // lines still need the text.
  const SqliteFailure failure = LastFailure(db_.get());
  // A file found damaged while writing is set aside once, as at opening.
  if (IsNotADatabase(failure.code) && !reopenedAfterCorruption_) {
    reopenedAfterCorruption_ = true;
    // Statement first, then connection, both before the rename, so this object no longer holds the
    // old file when it moves.
    insert_.reset();
    db_.reset();
    std::filesystem::path aside;
    std::string renameError;
    if (!SetStoreFileAside(path_, &aside, &renameError)) {
      TurnOff(fmt::format("{} is damaged ({}) and {}", path_.string(), failure.message, renameError));
      return false;
    }
    StoreFile f = OpenStoreFile(path_);
    if (f.state != StoreFileState::Ready) {
      TurnOff(fmt::format("{} was damaged ({}); kept as {}, and no fresh store could be made: {}", path_.string(),
                          failure.message, aside.filename().string(), f.why));
      return false;
    }
    db_ = std::move(f.db);
    insert_ = std::move(f.insert);
    trovik::debug::LogError(fmt::format("EventStore: {} was damaged ({}); kept as {}; a fresh store was started",
                                        path_.string(), failure.message, aside.filename().string()));
    // Retries the event that met the damage, through Insert and not Append, so a second failure
    // cannot recurse. Session and current stage carry over, while sequence starts again at 1 in
    // the fresh file.
    if (Insert(event) == SQLITE_DONE) return true;
  }
  // Reached by other failures, such as a full disk, and by a failed retry. The error is read again
  // because db_ may be the new connection by now.
  TurnOff(fmt::format("event not stored: {}", LastFailure(db_.get()).message));
  return false;
}

void EventStore::TurnOff(const std::string& why) {
  trovik::debug::LogError(fmt::format("EventStore: {}; no more events are stored this run", why));
  insert_.reset();
  db_.reset();
}

std::vector<StoredEvent> EventStore::ReadAll() const {
  std::vector<StoredEvent> events;
  std::string error;
  // If reading breaks off midway, the rows read so far are still returned and the error text is
  // dropped.
  if (db_) ReadEvents(db_.get(), &events, &error);
  return events;
}

// Returns 0 for an empty store, but also when the store is off or the query fails.
std::int64_t EventStore::Count() const {
  if (!db_) return 0;
  std::string error;
  SqliteStatement s = Prepare(db_.get(), "SELECT count(*) FROM events", &error);
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(s.get(), 0);
}

bool ReadEventStore(const std::filesystem::path& dataDir, std::vector<StoredEvent>* events, std::string* error) {
  const std::filesystem::path file = dataDir / kStoreFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    *error = fmt::format("no event store in {}", dataDir.string());
    return false;
  }
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Owned before the result is checked, since SQLite can hand back a connection even when opening
  // fails, and it must still be closed.
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    *error = fmt::format("cannot open {}: {}", file.string(), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return false;
  }
  sqlite3_busy_timeout(db.get(), 1000);
  // SQLite does not read the file's content on opening, so a file that is no database is first
  // noticed here.
  SqliteStatement version = Prepare(db.get(), "PRAGMA user_version", error);
  if (!version || sqlite3_step(version.get()) != SQLITE_ROW) {
    *error = fmt::format("{} is not an event store: {}", file.string(), sqlite3_errmsg(db.get()));
    return false;
  }
  const int v = sqlite3_column_int(version.get(), 0);
  version.reset();
  // Only an exact match is read: 0 means the file was never marked as a store, and 2 would be
  // reported as a version this tool does not read.
  if (v != kSchemaVersion) {
    *error = v == 0 ? fmt::format("{} is not an event store", file.string())
                    : fmt::format("{} has schema version {}; this tool reads version {}", file.string(), v,
                                  kSchemaVersion);
    return false;
  }
  std::string readError;
  // Rows are added after whatever `*events` already holds, and those read before a failure stay
  // there.
  if (!ReadEvents(db.get(), events, &readError)) {
    *error = fmt::format("cannot read {}: {}", file.string(), readError);
    return false;
  }
  return true;
}

}  // namespace trovik::events
