// The event store's SQLite file: opening it with the journal settings, checking
// or creating the schema, setting a file that is not a store aside, and reading
// the events back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backends/event_store/sqlite_handles.h"
#include "backends/event_store/stored_event.h"

namespace trovik::events {

enum class StoreFileState {
  Ready,      // open, schema current, insert statement prepared
  NotAStore,  // not a database, corrupt, or another program's database
  Newer,      // an event store of a newer schema version
  Failed,     // could not be opened or written (directory, permissions, disk)
};

struct StoreFile {
  StoreFileState state = StoreFileState::Failed;
  std::string why;  // for every state but Ready
  SqliteDb db;
  SqliteStatement insert;
};

// Opens `file` for appending, creating it (and the schema) when missing.
StoreFile OpenStoreFile(const std::filesystem::path& file);

// Renames `file` (and a write-ahead log that belongs to it) to
// "<file>.corrupt-<time>", so a fresh store can be made in its place.
bool SetStoreFileAside(const std::filesystem::path& file, std::filesystem::path* aside, std::string* error);

// Every event in `db`, in sequence order.
bool ReadEvents(sqlite3* db, std::vector<StoredEvent>* events, std::string* error);

}  // namespace trovik::events
