/*
 * Releases and prepares SQLite handles, and captures a connection's last error so callers can tell
 * a corrupt file from other failures.
 */
#include "backends/event_store/sqlite_handles.h"

#include <sqlite3.h>

namespace trovik::events {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStatement Prepare(sqlite3* db, const char* sql, std::string* error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    if (error) *error = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    return nullptr;
  }
  return SqliteStatement(raw);
}

SqliteFailure LastFailure(sqlite3* db) {
  return SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

bool IsNotADatabase(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX, 779, masks to
  // 11, which is SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace trovik::events
