// The event store: every analytics, attribution and ad-revenue event that
// reaches an outside SDK in a run, kept in the SQLite file "events.sqlite3" of
// the private data directory, so that runs can be reported on afterwards
// (trovik-events).
//
// Usage (an SDK provider that records what it receives):
//
//   std::string error;
//   std::unique_ptr<trovik::events::EventStore> store =
//       trovik::events::EventStore::Open(dataDir, &error);   // null: no store this run
//   ...
//   trovik::events::StoredEvent e;
//   e.sdk = trovik::events::sdk::ProgressionAnalytics;       // who received it
//   e.kind = trovik::events::kind::Progression;              // progression, design, ad, revenue, custom
//   e.name = "stage7";
//   e.status = trovik::events::kStatusStart;
//   e.fields = R"({"progression01":"stage7"})";              // anything else, as a JSON object
//   if (store) store->Append(e);                             // committed when it returns true
//
// What the report counts, so providers should store events this way:
//   - progression events (analytics facade start / complete / fail): sdk
//     ProgressionAnalytics, kind progression, name "stage7" or "RandomStage_0",
//     status 1 / 2 / 3;
//   - design events: sdk ProgressionAnalytics, kind design, name the event id
//     ("ViewHint:Stage007", "ViewAnswer:Stage012_2", "Stage_3:Revenue_0.5");
//   - ad events: sdk ProgressionAnalytics, kind ad, status the action code,
//     value the duration, fields {"adType":..,"adSdkName":..,"adPlacement":..,"noAdReason":..};
//   - a paid impression: sdk AdRevenue, kind revenue, name the ad format,
//     value the revenue, fields {"adUnitId":..,"network":..,"placement":..};
//     the ad-revenue report handed to the attribution SDK: sdk Attribution,
//     kind revenue, value the revenue, fields {"source":..,"currency":"USD",...}
//     (the report counts the AdRevenue ones, and the Attribution ones only
//     when a store holds no AdRevenue events, so an impression is not counted twice);
//   - attribution custom events: sdk Attribution, kind custom, name the event.
// Append fills in `stage` (the name of the last progression event appended
// through this store, i.e. the stage being played), `session`, `sequence` and
// `wallTimeMs`; the caller may set `stage` itself when it knows better.
//
// Durability: the file is in WAL mode with synchronous=NORMAL and every Append
// is its own transaction, committed before Append returns. An event Append has
// returned true for survives the process being killed at any moment (SIGKILL,
// abort, _exit); a power loss or OS crash may lose the last few events, never
// the file. About 15 µs per event in an optimised build, 25 µs with the
// sanitizers (bench/event_store_bench.cpp); about once per thousand events a
// commit also copies the log into the file (a checkpoint, a few milliseconds).
//
// Failures never reach the game: an unusable directory or file, a full disk
// or a read-only file writes one error line to the debug log and the store
// turns itself off for the run (Append then returns false and does nothing).
// A file that is not an event store (corrupt, or another program's database) is
// renamed to "events.sqlite3.corrupt-<time>" and a fresh store is started. A
// store written by a newer version is left alone and not used.
//
// Main thread only: the store is not safe to share between threads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/event_store/sqlite_handles.h"
#include "backends/event_store/stored_event.h"

namespace trovik::events {

inline constexpr const char* kStoreFileName = "events.sqlite3";
// The schema version in PRAGMA user_version.
inline constexpr int kSchemaVersion = 1;

class EventStore {
 public:
  // Opens or creates the store in `dataDir` (created when missing). On failure
  // returns null, writes one error line and sets `*error` (when given).
  static std::unique_ptr<EventStore> Open(const std::filesystem::path& dataDir, std::string* error);

  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Stores the event; true when it is committed. False when the store is off
  // (the failure that turned it off has been logged once).
  bool Append(const StoredEvent& event);

  // Every stored event of every session, in sequence order.
  std::vector<StoredEvent> ReadAll() const;
  std::int64_t Count() const;

  // False once a failure has turned the store off.
  bool enabled() const { return db_ != nullptr; }
  const std::string& sessionId() const { return session_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  EventStore(std::filesystem::path path, SqliteDb db, SqliteStatement insert);
  // The insert's result code (SQLITE_DONE when stored).
  int Insert(const StoredEvent& event);
  // After a failed insert: a fresh file when this one turned out corrupt, else off.
  bool Recover(const StoredEvent& event);
  void TurnOff(const std::string& why);

  std::filesystem::path path_;
  SqliteDb db_;
  SqliteStatement insert_;  // declared after db_: finalized before the connection closes
  std::string session_;
  std::string currentStage_;
  bool reopenedAfterCorruption_ = false;
};

// Reads a store without changing it (for reports): false with `*error` set
// when `dataDir` holds no readable event store.
bool ReadEventStore(const std::filesystem::path& dataDir, std::vector<StoredEvent>* events, std::string* error);

}  // namespace trovik::events
