/*
 * Writes a ProductSet to a new SQLite file created beside the target with mkstemp, then sets its
 * mode, fsyncs it and renames it over the target. WriteContent runs in one transaction: it creates
 * the schema and puts the format name and version in meta. It then inserts each record with its
 * attributes, members and model through four prepared Statements that are rebound for every row.
 * Record ids count from 1 in set order, and member positions count from 0. On any failure after
 * the temporary file is created, that file is deleted, so the target changes only at the final
 * rename.
 */
#include "qpdc/DatabaseWriter.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ProductDbLib/ProductDbFormat.h"

namespace qpdc {
namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  // On a prepare failure stmt_ stays null, so callers check ok() before binding.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  void Int(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, index, value); }
  // SQLITE_STATIC makes SQLite read the caller's buffer at step time, so the string must stay
  // alive and unchanged until Run.
  void Text(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  void Null(int index) { sqlite3_bind_null(stmt_, index); }
  void Blob(int index, const std::string& bytes) {
    // A zero-length blob, not NULL, for empty values.
    sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                        SQLITE_STATIC);
  }
  // Runs the statement once and resets it for the next row.
  bool Run() {
    // Inserts return no rows, so success is SQLITE_DONE. Resetting and clearing the bindings
    // readies the statement for the next row even after a failure.
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool WriteContent(sqlite3* db, const ProductSet& records) {
  // Journaling and syncing are off because the file is a temporary that is thrown away on any
  // failure. Durability comes from FinishFile's fsync before the rename.
  if (!Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;")) return false;
  if (!Exec(db, pdb_format::kSchemaSql)) return false;
  if (!Exec(db, std::string("INSERT INTO meta VALUES('format','") + pdb_format::kFormatName +
                    "'),('version','" + std::to_string(pdb_format::kFormatVersion) + "');")) {
    return false;
  }
  Statement insertRecord(db, "INSERT INTO records(id, class, key) VALUES(?,?,?)");
  Statement insertAttribute(db,
                            "INSERT INTO attributes(record_id, number, type, element_size, count,"
                            " layout, value) VALUES(?,?,?,?,?,?,?)");
  Statement insertMember(db, "INSERT INTO members(family_id, position, member_key) VALUES(?,?,?)");
  Statement insertModel(db, "INSERT INTO models(record_id, data) VALUES(?,?)");
  if (!insertRecord.ok() || !insertAttribute.ok() || !insertMember.ok() || !insertModel.ok()) {
    return false;
  }
  sqlite3_int64 id = 0;
  for (const ProductRecord& record : records) {
    ++id;
    insertRecord.Int(1, id);
    insertRecord.Text(2, record.recordClass);
    insertRecord.Text(3, record.key);
    if (!insertRecord.Run()) return false;
    for (const ProductAttribute& a : record.attributes) {
      insertAttribute.Int(1, id);
      insertAttribute.Int(2, a.number);
      insertAttribute.Int(3, a.type);
      insertAttribute.Int(4, a.elementSize);
      insertAttribute.Int(5, a.count);
      if (a.type == kPdbStruct) {
        insertAttribute.Text(6, a.layout);
      } else {
        insertAttribute.Null(6);
      }
      insertAttribute.Blob(7, a.bytes);
      if (!insertAttribute.Run()) return false;
    }
    for (std::size_t i = 0; i < record.members.size(); ++i) {
      insertMember.Int(1, id);
      insertMember.Int(2, static_cast<sqlite3_int64>(i));
      insertMember.Text(3, record.members[i]);
      if (!insertMember.Run()) return false;
    }
    if (record.hasModel) {
      insertModel.Int(1, id);
      insertModel.Blob(2, record.model);
      if (!insertModel.Run()) return false;
    }
  }
  // The Statement destructors finalize on return, before the caller's sqlite3_close, which would
  // fail while statements are still unfinalized.
  return Exec(db, "COMMIT;");
}

// Flushes a finished file to disk and gives it the usual permissions
// (0666 less the umask; mkstemp creates it 0600).
bool FinishFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of
  // 022 gives the file mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  ok = fsync(fd) == 0 && ok;
  return close(fd) == 0 && ok;
}

}  // namespace

bool WriteProductDatabase(const ProductSet& records, const std::string& outPath,
                          std::string* error) {
  std::string temp = outPath + ".tmp-XXXXXX";
  // mkstemp fills in the six X and creates an empty file. SQLite opens it by name and treats a
  // zero-length file as a new database, so no create flag is needed.
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    *error = outPath + ": cannot create a temporary file: " + std::strerror(errno);
    return false;
  }
  close(fd);

  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) ok = WriteContent(db, records);
  // The message is copied before sqlite3_close frees the handle.
  const std::string sqliteMessage = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  if (sqlite3_close(db) != SQLITE_OK) ok = false;
  if (!ok) {
    *error = outPath + ": cannot write the database: " + sqliteMessage;
    unlink(temp.c_str());
    return false;
  }
  // temp lies in outPath's directory, so rename replaces the target in one step; errno describes
  // whichever of the two steps failed.
  if (!FinishFile(temp) || rename(temp.c_str(), outPath.c_str()) != 0) {
    *error = outPath + ": cannot store the database: " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace qpdc
