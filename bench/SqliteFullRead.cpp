// SQLite's own full read of a product database file.
#include "SqliteFullRead.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>

// Builds a "file:" URI from the path, writing every byte other than letters, digits, '/', '.', '-'
// and '_' as %XX; for example, "a b" becomes "file:a%20b".
bool SqliteFullRead(const std::string& path, std::size_t* bytesRead) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri.push_back(static_cast<char>(c));
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
      uri += escaped;
    }
  }
  // With immutable=1, SQLite treats the file as unchanging and takes no file locks.
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a connection even when it fails, so the connection is closed
    // either way.
    sqlite3_close(db);
    return false;
  }
  bool ok = true;
  std::size_t bytes = 0;
  for (const char* table : {"meta", "records", "attributes", "members", "models"}) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      // A missing table stops the read, and the function returns false. The bytes already counted
      // still go to *bytesRead.
      ok = false;
      break;
    }
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER:
            // Integers are fetched but add only their low bit to the count.
            bytes += static_cast<std::size_t>(sqlite3_column_int64(stmt, c)) & 1;
            break;
          case SQLITE_TEXT:
            // The text is fetched before its byte count is taken, so the value is really read.
            sqlite3_column_text(stmt, c);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
            break;
          case SQLITE_BLOB:
            sqlite3_column_blob(stmt, c);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
            break;
          default:
            break;
        }
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  *bytesRead = bytes;
  return ok;
}

