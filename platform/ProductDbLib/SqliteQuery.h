// A prepared SQLite statement that finalizes itself, with typed, checked
// access to the columns of its current row. Used by the product file loader
// only.
#ifndef KORRIN_PRODUCTDBLIB_SQLITEQUERY_H_
#define KORRIN_PRODUCTDBLIB_SQLITEQUERY_H_

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pdb_loader {

class Query {
 public:
  Query(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  int Step() { return sqlite3_step(stmt_); }

  bool Integer(int column, sqlite3_int64* out) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return false;
    *out = sqlite3_column_int64(stmt_, column);
    return true;
  }
  // A TEXT value without NUL characters.
  bool Text(int column, std::string* out) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return false;
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || bytes < 0) return false;
    out->assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
    return out->find('\0') == std::string::npos;
  }
  // A TEXT value without NUL characters, as a view valid until the next step.
  bool TextView(int column, std::string_view* out) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return false;
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || bytes < 0) return false;
    *out = std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
    return out->find('\0') == std::string_view::npos;
  }
  // Any value as text (a version may be stored as a number); "" for NULL.
  std::string AsText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || bytes <= 0) return "";
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  }
  // A BLOB value; an empty blob gives a null data pointer and size 0.
  bool Blob(int column, const void** data, std::size_t* size) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_BLOB) return false;
    *data = sqlite3_column_blob(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (bytes < 0 || (bytes > 0 && *data == nullptr)) return false;
    *size = static_cast<std::size_t>(bytes);
    return true;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace pdb_loader

#endif  // KORRIN_PRODUCTDBLIB_SQLITEQUERY_H_
