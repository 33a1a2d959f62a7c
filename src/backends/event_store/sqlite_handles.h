// Owning handles for SQLite connections and prepared statements, and the small
// helpers the event store runs its fixed statements with.
#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace trovik::events {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// The statement prepared on `db`; null with `*error` set when it does not prepare.
SqliteStatement Prepare(sqlite3* db, const char* sql, std::string* error);

// The result code and message of the last failed call on `db`.
struct SqliteFailure {
  int code = 0;  // extended result code
  std::string message;
};
SqliteFailure LastFailure(sqlite3* db);

// Whether a result code says the file is not a usable database at all.
bool IsNotADatabase(int code);

}  // namespace trovik::events
