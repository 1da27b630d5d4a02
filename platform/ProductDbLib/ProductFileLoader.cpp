#include "ProductDbLib/ProductFileLoader.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ProductDbLib/ProductDbFormat.h"

namespace pdb_loader {
namespace {

using pdb_index::Attribute;
using pdb_index::ProductIndex;

constexpr std::size_t kMaxRecords = 10 * 1000 * 1000;
constexpr char kSqliteMagic[16] = "SQLite format 3";  // with its terminator: 16 bytes

// A prepared statement that finalizes itself.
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

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// A "file:" URI for path. immutable=1: the file is only read, so SQLite needs
// neither locks nor journal side files, and never creates any.
std::string ReadOnlyUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

uint32_t BigEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

// File-level checks before SQLite sees the file: it exists, is readable,
// is an SQLite file and is as long as its header says.
Failure CheckFile(const char* path, std::string* problem) {
  struct stat st;
  if (stat(path, &st) != 0) {
    *problem = errno == ENOENT ? "the file does not exist" : std::strerror(errno);
    return Failure::kCannotOpen;
  }
  if (!S_ISREG(st.st_mode)) {
    *problem = "not a regular file";
    return Failure::kCannotOpen;
  }
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *problem = std::strerror(errno);
    return Failure::kCannotOpen;
  }
  unsigned char header[100];
  const ssize_t got = read(fd, header, sizeof(header));
  close(fd);
  if (got == 0) {
    *problem = "the file is empty";
    return Failure::kNotProductDatabase;
  }
  if (got < static_cast<ssize_t>(sizeof(header)) ||
      std::memcmp(header, kSqliteMagic, sizeof(kSqliteMagic)) != 0) {
    *problem = "not an SQLite database";
    return Failure::kNotProductDatabase;
  }
  // Page size (1 stands for 65536) and, when the header's size field is
  // current (its change counter matches), the number of pages.
  uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const uint32_t pages = BigEndian(header + 28, 4);
  const bool sizeValid = BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  const unsigned long long expected = static_cast<unsigned long long>(pageSize) * pages;
  if (sizeValid && pages > 0 && expected > static_cast<unsigned long long>(st.st_size)) {
    *problem = "the file is truncated (" + std::to_string(st.st_size) + " of " +
               std::to_string(expected) + " bytes)";
    return Failure::kDamaged;
  }
  return Failure::kNone;
}

class Loader {
 public:
  Loader(sqlite3* db, ProductIndex* index) : db_(db), index_(index) {}

  Failure Run(std::string* problem) {
    Failure failure = CheckMarker();
    if (failure == Failure::kNone) failure = LoadRecords();
    if (failure == Failure::kNone) failure = LoadAttributes();
    if (failure == Failure::kNone) failure = LoadMembers();
    if (failure == Failure::kNone) failure = LoadModels();
    *problem = problem_;
    return failure;
  }

 private:
  Failure Fail(Failure kind, std::string text) {
    problem_ = std::move(text);
    return kind;
  }
  Failure Damaged(std::string text) { return Fail(Failure::kDamaged, std::move(text)); }
  Failure SqliteProblem(const char* what) {
    return Damaged(std::string(what) + ": " + sqlite3_errmsg(db_));
  }

  std::string Describe(uint32_t position) {
    const PdbRecord& r = index_->MutableRecord(position);
    return "record (" + r.recordClass + "):" + r.key;
  }

  bool PositionOf(sqlite3_int64 id, uint32_t* position) const {
    auto it = positions_.find(id);
    if (it == positions_.end()) return false;
    *position = it->second;
    return true;
  }

  Failure CheckMarker() {
    Query q(db_, "SELECT name, value FROM meta");
    if (!q.ok()) {
      const int code = sqlite3_errcode(db_);
      if (code == SQLITE_CORRUPT) return SqliteProblem("unreadable schema");
      if (code == SQLITE_NOTADB)
        return Fail(Failure::kNotProductDatabase, "not an SQLite database");
      return Fail(Failure::kNotProductDatabase,
                  std::string("no format marker (") + sqlite3_errmsg(db_) + ")");
    }
    std::string format, version, name;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      if (!q.Text(0, &name)) continue;
      const std::string text = q.AsText(1);
      if (name == "format") format = text;
      if (name == "version") version = text;
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable format marker");
    if (format != pdb_format::kFormatName) {
      return Fail(Failure::kNotProductDatabase,
                  format.empty()
                      ? "no format marker"
                      : "format " + Quote(format) + ", expected " + Quote(pdb_format::kFormatName));
    }
    if (version != std::to_string(pdb_format::kFormatVersion)) {
      return Fail(Failure::kNotProductDatabase,
                  "format version " + Quote(version) + " is not supported (expected " +
                      std::to_string(pdb_format::kFormatVersion) + ")");
    }
    return Failure::kNone;
  }

  Failure LoadRecords() {
    struct Row {
      sqlite3_int64 id;
      std::string recordClass;
      std::string key;
    };
    std::vector<Row> rows;
    Query q(db_, "SELECT id, class, key FROM records");
    if (!q.ok()) return SqliteProblem("no record table");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      Row row;
      if (!q.Integer(0, &row.id)) return Damaged("a record id is not an integer");
      if (!q.Text(1, &row.recordClass) || row.recordClass.empty() ||
          row.recordClass.size() > static_cast<std::size_t>(kPdbMaxClassLength)) {
        return Damaged("record " + std::to_string(row.id) + ": class is not a text of 1 to " +
                       std::to_string(kPdbMaxClassLength) + " bytes");
      }
      if (!q.Text(2, &row.key) || pdb_format::TrimmedLength(row.key.data(), row.key.size()) == 0 ||
          row.key.size() > static_cast<std::size_t>(kPdbMaxKeyLength)) {
        return Damaged("record " + std::to_string(row.id) + ": key is not a text of 1 to " +
                       std::to_string(kPdbMaxKeyLength) + " bytes");
      }
      if (rows.size() >= kMaxRecords) return Damaged("too many records");
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable records");
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    positions_.reserve(rows.size());
    for (Row& row : rows) {
      if (!positions_.emplace(row.id, static_cast<uint32_t>(positions_.size())).second) {
        return Damaged("record id " + std::to_string(row.id) + " used twice");
      }
      index_->AddRecord(std::move(row.recordClass), std::move(row.key));
    }
    std::string duplicate;
    if (!index_->BuildLookup(&duplicate)) return Damaged("duplicate record " + duplicate);
    return Failure::kNone;
  }

  Failure LoadAttributes() {
    std::vector<Attribute> attributes;
    Query q(db_,
            "SELECT record_id, number, type, element_size, count, layout, value FROM attributes");
    if (!q.ok()) return SqliteProblem("no attribute table");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      sqlite3_int64 recordId = 0, number = 0, type = 0, elementSize = 0, count = 0;
      Attribute a;
      if (!q.Integer(0, &recordId) || !PositionOf(recordId, &a.record)) {
        return Damaged("an attribute belongs to no record");
      }
      if (!q.Integer(1, &number) || number <= 0 || number > INT32_MAX) {
        return Damaged(Describe(a.record) + ": attribute number is not a positive integer");
      }
      const std::string where = Describe(a.record) + ", attribute " + std::to_string(number);
      if (!q.Integer(2, &type) || type < kPdbText || type > kPdbStruct) {
        return Damaged(where + ": unknown element type");
      }
      if (!q.Integer(3, &elementSize) || elementSize <= 0 ||
          elementSize > pdb_format::kMaxElementSize) {
        return Damaged(where + ": element size out of range");
      }
      if (type == kPdbStruct) {
        std::string layout, reason;
        std::vector<pdb_format::StructField> fields;
        if (!q.Text(5, &layout) || !pdb_format::ParseStructLayout(layout, &fields, &reason) ||
            pdb_format::StructSize(fields) != elementSize) {
          return Damaged(where + ": struct layout does not match the element size");
        }
      } else if (pdb_format::ElementSizeOfType(static_cast<int>(type)) != elementSize) {
        return Damaged(where + ": element size " + std::to_string(elementSize) +
                       " does not fit the element type");
      }
      if (!q.Integer(4, &count) || count < 0 || count > pdb_format::kMaxCount) {
        return Damaged(where + ": element count out of range");
      }
      const void* data = nullptr;
      std::size_t size = 0;
      if (!q.Blob(6, &data, &size)) return Damaged(where + ": value is not a blob");
      if (size != static_cast<std::size_t>(elementSize * count)) {
        return Damaged(where + ": " + std::to_string(size) + " bytes for " + std::to_string(count) +
                       " elements of " + std::to_string(elementSize) + " bytes");
      }
      a.number = static_cast<int32_t>(number);
      a.type = static_cast<PdbType>(type);
      a.elementSize = static_cast<int32_t>(elementSize);
      a.count = static_cast<int32_t>(count);
      a.data = index_->arena().Store(data, size);
      a.size = size;
      attributes.push_back(a);
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable attributes");
    std::sort(attributes.begin(), attributes.end(), [](const Attribute& x, const Attribute& y) {
      return x.record != y.record ? x.record < y.record : x.number < y.number;
    });
    for (std::size_t i = 1; i < attributes.size(); ++i) {
      if (attributes[i].record == attributes[i - 1].record &&
          attributes[i].number == attributes[i - 1].number) {
        return Damaged(Describe(attributes[i].record) + ": attribute " +
                       std::to_string(attributes[i].number) + " given twice");
      }
    }
    index_->SetAttributes(std::move(attributes));
    return Failure::kNone;
  }

  Failure LoadMembers() {
    struct Row {
      uint32_t family;
      sqlite3_int64 position;
      std::string key;
    };
    std::vector<Row> rows;
    Query q(db_, "SELECT family_id, position, member_key FROM members");
    if (!q.ok()) return SqliteProblem("no member table");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      Row row;
      sqlite3_int64 familyId = 0;
      if (!q.Integer(0, &familyId) || !PositionOf(familyId, &row.family)) {
        return Damaged("a family member belongs to no record");
      }
      if (!q.Integer(1, &row.position)) {
        return Damaged(Describe(row.family) + ": member position is not an integer");
      }
      if (!q.Text(2, &row.key) || pdb_format::TrimmedLength(row.key.data(), row.key.size()) == 0 ||
          row.key.size() > static_cast<std::size_t>(kPdbMaxKeyLength)) {
        return Damaged(Describe(row.family) + ": member key is not a text of 1 to " +
                       std::to_string(kPdbMaxKeyLength) + " bytes");
      }
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable family members");
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return a.family != b.family ? a.family < b.family : a.position < b.position;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0 && rows[i].family == rows[i - 1].family &&
          rows[i].position == rows[i - 1].position) {
        return Damaged(Describe(rows[i].family) + ": member position " +
                       std::to_string(rows[i].position) + " used twice");
      }
      std::vector<std::string>& members = index_->MutableRecord(rows[i].family).members;
      if (members.size() >= static_cast<std::size_t>(pdb_format::kMaxMembers)) {
        return Damaged(Describe(rows[i].family) + ": too many members");
      }
      members.push_back(std::move(rows[i].key));
    }
    return Failure::kNone;
  }

  Failure LoadModels() {
    Query q(db_, "SELECT record_id, data FROM models");
    if (!q.ok()) return SqliteProblem("no model table");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      sqlite3_int64 recordId = 0;
      uint32_t position = 0;
      if (!q.Integer(0, &recordId) || !PositionOf(recordId, &position)) {
        return Damaged("model data belongs to no record");
      }
      PdbRecord& record = index_->MutableRecord(position);
      if (record.recordClass != CID_XQMODEL) {
        return Damaged(Describe(position) + ": model data on a record that is not of class " +
                       CID_XQMODEL);
      }
      const void* data = nullptr;
      std::size_t size = 0;
      if (!q.Blob(1, &data, &size) || size == 0 ||
          static_cast<long long>(size) > pdb_format::kMaxModelSize) {
        return Damaged(Describe(position) + ": model data is not a blob of 1 byte to 256 MiB");
      }
      if (record.model != nullptr) return Damaged(Describe(position) + ": model data given twice");
      record.model = index_->arena().Store(data, size);
      record.modelSize = size;
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable model data");
    return Failure::kNone;
  }

  sqlite3* db_;
  ProductIndex* index_;
  std::unordered_map<sqlite3_int64, uint32_t> positions_;
  std::string problem_;
};

}  // namespace

Failure LoadProductFile(const char* path, ProductIndex* index, std::string* problem) {
  if (path == nullptr || *path == '\0') {
    *problem = "no file name given";
    return Failure::kCannotOpen;
  }
  Failure failure = CheckFile(path, problem);
  if (failure != Failure::kNone) return failure;

  sqlite3* db = nullptr;
  const std::string uri = ReadOnlyUri(path);
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    *problem = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return Failure::kCannotOpen;
  }
  // The file is untrusted: no schema-defined functions, views or triggers,
  // and no writes to the schema whatever the file declares.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);

  failure = Loader(db, index).Run(problem);
  sqlite3_close(db);
  return failure;
}

}  // namespace pdb_loader
