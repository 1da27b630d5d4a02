#include "ProductDbLib/ProductFileLoader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ProductDbLib/OpenHeap.h"
#include "ProductDbLib/ProductDbFormat.h"
#include "ProductDbLib/ProductFileCheck.h"
#include "ProductDbLib/SqliteQuery.h"

namespace pdb_loader {
namespace {

using pdb_index::Attribute;
using pdb_index::ProductIndex;

constexpr std::size_t kMaxRecords = 10 * 1000 * 1000;

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The rows of a table arrive in the order SQLite keeps them, which for files
// of the compiler is grouped by record in scan order: records by id, then
// each record's attributes and members together. Rows are then added as
// they come; only the rows of one record are sorted by their numbers when
// they came in another order. A table whose rows are not grouped that way
// is read a second time, sorted by SQLite.
class Loader {
 public:
  Loader(sqlite3* db, ProductIndex* index, std::size_t fileSize)
      : db_(db), index_(index), fileSize_(fileSize) {}

  Failure Run(std::string* problem) {
    Failure failure = CheckMarker();
    if (failure == Failure::kNone) {
      index_->Reserve(RowsHint("records"), RowsHint("attributes"), RowsHint("members"));
      failure = LoadRecords();
    }
    if (failure == Failure::kNone) failure = LoadAttributes();
    if (failure == Failure::kNone) failure = LoadMembers();
    if (failure == Failure::kNone) failure = LoadModels();
    *problem = problem_;
    return failure;
  }

 private:
  // Where a row belongs in the index: a record position and a number
  // (attribute number or member position) ordered within it.
  struct Place {
    uint32_t position;
    sqlite3_int64 number;
  };

  // The rows of one record, gathered until the rows of the next record
  // begin, then put in order of their numbers (sorted only when they came in
  // another order) and added to the index.
  template <typename Entry>
  struct RecordRows {
    bool open = false;
    uint32_t position = 0;
    bool sorted = true;
    std::vector<Entry> entries;  // each with its number

    void Start(uint32_t at) {
      open = true;
      position = at;
      sorted = true;
      entries.clear();
    }
    void Add(const Entry& entry) {
      if (!entries.empty() && entry.number < entries.back().number) sorted = false;
      entries.push_back(entry);
    }
    void Sort() {
      if (!sorted) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& x, const Entry& y) { return x.number < y.number; });
      }
    }
  };

  // One pass over a table: whether its rows came grouped by record in scan
  // order, and the first problem of their numbers (a number given twice,
  // too many members) in index order, reported once every row is checked.
  struct PassState {
    bool inOrder = true;
    std::string orderProblem;
  };

  // Whether the rows of position may follow those of rows: false when they
  // belong before them, so that the table is not grouped in scan order.
  template <typename Entry>
  static bool MayFollow(const RecordRows<Entry>& rows, uint32_t position) {
    return !rows.open || position >= rows.position;
  }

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
    return "record (" + std::string(r.Class()) + "):" + std::string(r.Key());
  }

  bool PositionOf(sqlite3_int64 id, uint32_t* position) const {
    if (ids_.empty()) return false;
    if (denseIds_) {
      if (id < ids_.front() || id > ids_.back()) return false;
      *position = static_cast<uint32_t>(id - ids_.front());
      return true;
    }
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id) return false;
    *position = static_cast<uint32_t>(it - ids_.begin());
    return true;
  }

  // The number of rows a table probably holds, to reserve room: its largest
  // rowid, which a file of the compiler numbers from 1 without gaps. Bounded
  // by the file's size, so that a damaged file cannot ask for more memory
  // than a few times its size; 0 when the table has no rowid.
  std::size_t RowsHint(const char* table) {
    const std::string sql = std::string("SELECT max(rowid) FROM ") + table;
    Query q(db_, sql.c_str());
    sqlite3_int64 rows = 0;
    if (!q.ok() || q.Step() != SQLITE_ROW || !q.Integer(0, &rows) || rows < 0) return 0;
    constexpr std::size_t kSmallestRowBytes = 8;
    return std::min(static_cast<std::size_t>(rows), fileSize_ / kSmallestRowBytes);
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
    Query q(db_, "SELECT id, class, key FROM records");
    if (!q.ok()) return SqliteProblem("no record table");
    bool inOrder = true;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      sqlite3_int64 id = 0;
      std::string_view recordClass, key;
      if (!q.Integer(0, &id)) return Damaged("a record id is not an integer");
      if (!q.TextView(1, &recordClass) || recordClass.empty() ||
          recordClass.size() > static_cast<std::size_t>(kPdbMaxClassLength)) {
        return Damaged("record " + std::to_string(id) + ": class is not a text of 1 to " +
                       std::to_string(kPdbMaxClassLength) + " bytes");
      }
      if (!q.TextView(2, &key) || pdb_format::TrimmedLength(key.data(), key.size()) == 0 ||
          key.size() > static_cast<std::size_t>(kPdbMaxKeyLength)) {
        return Damaged("record " + std::to_string(id) + ": key is not a text of 1 to " +
                       std::to_string(kPdbMaxKeyLength) + " bytes");
      }
      if (ids_.size() >= kMaxRecords) return Damaged("too many records");
      if (!ids_.empty() && id <= ids_.back()) inOrder = false;
      ids_.push_back(id);
      index_->AddRecord(recordClass, key);
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable records");
    if (!inOrder) {
      index_->SortRecords(ids_);
      std::sort(ids_.begin(), ids_.end());
    }
    for (std::size_t i = 1; i < ids_.size(); ++i) {
      if (ids_[i] == ids_[i - 1]) {
        return Damaged("record id " + std::to_string(ids_[i]) + " used twice");
      }
    }
    denseIds_ = ids_.empty() ||
                static_cast<std::size_t>(ids_.back() - ids_.front()) == ids_.size() - 1;
    std::string duplicate;
    if (!index_->BuildLookup(&duplicate)) return Damaged("duplicate record " + duplicate);
    return Failure::kNone;
  }

  // One attribute row, checked.
  struct AttributeRow {
    Place place{0, 0};
    sqlite3_int64 type = 0, elementSize = 0, count = 0;
    const void* data = nullptr;
    std::size_t size = 0;
  };

  Failure ReadAttribute(const Query& q, AttributeRow* row) {
    sqlite3_int64 recordId = 0, number = 0;
    uint32_t position = 0;
    if (!q.Integer(0, &recordId) || !PositionOf(recordId, &position)) {
      return Damaged("an attribute belongs to no record");
    }
    if (!q.Integer(1, &number) || number <= 0 || number > INT32_MAX) {
      return Damaged(Describe(position) + ": attribute number is not a positive integer");
    }
    // The description of the place, made only for a report.
    const auto where = [&] { return Describe(position) + ", attribute " + std::to_string(number); };
    if (!q.Integer(2, &row->type) || row->type < kPdbText || row->type > kPdbStruct) {
      return Damaged(where() + ": unknown element type");
    }
    if (!q.Integer(3, &row->elementSize) || row->elementSize <= 0 ||
        row->elementSize > pdb_format::kMaxElementSize) {
      return Damaged(where() + ": element size out of range");
    }
    if (row->type == kPdbStruct) {
      std::string layout, reason;
      std::vector<pdb_format::StructField> fields;
      if (!q.Text(5, &layout) || !pdb_format::ParseStructLayout(layout, &fields, &reason) ||
          pdb_format::StructSize(fields) != row->elementSize) {
        return Damaged(where() + ": struct layout does not match the element size");
      }
    } else if (pdb_format::ElementSizeOfType(static_cast<int>(row->type)) != row->elementSize) {
      return Damaged(where() + ": element size " + std::to_string(row->elementSize) +
                     " does not fit the element type");
    }
    if (!q.Integer(4, &row->count) || row->count < 0 || row->count > pdb_format::kMaxCount) {
      return Damaged(where() + ": element count out of range");
    }
    if (!q.Blob(6, &row->data, &row->size)) return Damaged(where() + ": value is not a blob");
    if (row->size != static_cast<std::size_t>(row->elementSize * row->count)) {
      return Damaged(where() + ": " + std::to_string(row->size) + " bytes for " +
                     std::to_string(row->count) + " elements of " +
                     std::to_string(row->elementSize) + " bytes");
    }
    row->place = Place{position, number};
    return Failure::kNone;
  }

  struct AttributeEntry {
    sqlite3_int64 number;
    pdb_index::Attribute attribute;
  };

  // Adds the gathered attributes of one record in order of their numbers.
  void CloseAttributes(RecordRows<AttributeEntry>* rows, PassState* state) {
    if (!rows->open) return;
    rows->Sort();
    for (std::size_t i = 0; i < rows->entries.size(); ++i) {
      const AttributeEntry& entry = rows->entries[i];
      if (i > 0 && entry.number == rows->entries[i - 1].number && state->orderProblem.empty()) {
        state->orderProblem = Describe(rows->position) + ": attribute " +
                              std::to_string(entry.number) + " given twice";
      }
      index_->AppendAttribute(rows->position, entry.attribute);
    }
    rows->open = false;
  }

  Failure AttributePass(const char* sql, PassState* state) {
    Query q(db_, sql);
    if (!q.ok()) return SqliteProblem("no attribute table");
    RecordRows<AttributeEntry> rows;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      AttributeRow row;
      const Failure failure = ReadAttribute(q, &row);
      if (failure != Failure::kNone) return failure;
      // Once out of order, the rest of this pass is only checked; a sorted
      // pass follows.
      if (!state->inOrder) continue;
      if (!MayFollow(rows, row.place.position)) {
        state->inOrder = false;
        index_->ClearAttributes();
        continue;
      }
      if (!rows.open || row.place.position != rows.position) {
        CloseAttributes(&rows, state);
        rows.Start(row.place.position);
      }
      const unsigned char* stored = index_->arena().Store(row.data, row.size, row.type != kPdbText);
      rows.Add({row.place.number,
                pdb_index::Attribute(static_cast<int32_t>(row.place.number),
                                     static_cast<PdbType>(row.type),
                                     static_cast<int>(row.elementSize), static_cast<int>(row.count),
                                     stored)});
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable attributes");
    if (state->inOrder) CloseAttributes(&rows, state);
    return Failure::kNone;
  }

  // Runs pass (a member function taking the query text and the pass state)
  // over the rows as the file keeps them and, when they were not grouped by
  // record in scan order, once more with SQLite sorting them by orderBy.
  // Then reports the first problem of the rows' numbers.
  template <typename Pass>
  Failure InIndexOrder(Pass pass, const char* query, const char* orderBy) {
    PassState state;
    Failure failure = (this->*pass)(query, &state);
    if (failure == Failure::kNone && !state.inOrder) {
      state = PassState();
      failure = (this->*pass)((std::string(query) + " ORDER BY " + orderBy).c_str(), &state);
    }
    if (failure == Failure::kNone && !state.orderProblem.empty()) {
      return Damaged(state.orderProblem);
    }
    return failure;
  }

  Failure LoadAttributes() {
    return InIndexOrder(
        &Loader::AttributePass,
        "SELECT record_id, number, type, element_size, count, layout, value FROM attributes",
        "record_id, number");
  }

  // One member row, checked.
  Failure ReadMember(const Query& q, Place* place, std::string_view* key) {
    sqlite3_int64 familyId = 0, memberPosition = 0;
    uint32_t family = 0;
    if (!q.Integer(0, &familyId) || !PositionOf(familyId, &family)) {
      return Damaged("a family member belongs to no record");
    }
    if (!q.Integer(1, &memberPosition)) {
      return Damaged(Describe(family) + ": member position is not an integer");
    }
    if (!q.TextView(2, key) || pdb_format::TrimmedLength(key->data(), key->size()) == 0 ||
        key->size() > static_cast<std::size_t>(kPdbMaxKeyLength)) {
      return Damaged(Describe(family) + ": member key is not a text of 1 to " +
                     std::to_string(kPdbMaxKeyLength) + " bytes");
    }
    *place = Place{family, memberPosition};
    return Failure::kNone;
  }

  struct MemberEntry {
    sqlite3_int64 number;  // the member's position
    std::string_view key;  // in the arena
  };

  // Adds the gathered members of one family in order of their positions.
  void CloseMembers(RecordRows<MemberEntry>* rows, PassState* state) {
    if (!rows->open) return;
    rows->Sort();
    for (std::size_t i = 0; i < rows->entries.size() && state->orderProblem.empty(); ++i) {
      const MemberEntry& entry = rows->entries[i];
      if (i > 0 && entry.number == rows->entries[i - 1].number) {
        state->orderProblem = Describe(rows->position) + ": member position " +
                              std::to_string(entry.number) + " used twice";
      } else if (index_->MutableRecord(rows->position).memberCount >= pdb_format::kMaxMembers) {
        state->orderProblem = Describe(rows->position) + ": too many members";
      } else {
        index_->AppendMember(rows->position, entry.key);
      }
    }
    rows->open = false;
  }

  Failure MemberPass(const char* sql, PassState* state) {
    Query q(db_, sql);
    if (!q.ok()) return SqliteProblem("no member table");
    RecordRows<MemberEntry> rows;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      Place place{0, 0};
      std::string_view key;
      const Failure failure = ReadMember(q, &place, &key);
      if (failure != Failure::kNone) return failure;
      if (!state->inOrder) continue;
      if (!MayFollow(rows, place.position)) {
        state->inOrder = false;
        index_->ClearMembers();
        continue;
      }
      if (!rows.open || place.position != rows.position) {
        CloseMembers(&rows, state);
        rows.Start(place.position);
      }
      const char* stored =
          reinterpret_cast<const char*>(index_->arena().Store(key.data(), key.size(), false));
      rows.Add({place.number, std::string_view(stored, key.size())});
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable family members");
    if (state->inOrder) CloseMembers(&rows, state);
    return Failure::kNone;
  }

  Failure LoadMembers() {
    return InIndexOrder(&Loader::MemberPass, "SELECT family_id, position, member_key FROM members",
                        "family_id, position");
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
      const PdbRecord& record = index_->MutableRecord(position);
      if (record.Class() != CID_XQMODEL) {
        return Damaged(Describe(position) + ": model data on a record that is not of class " +
                       CID_XQMODEL);
      }
      const void* data = nullptr;
      std::size_t size = 0;
      if (!q.Blob(1, &data, &size) || size == 0 ||
          static_cast<long long>(size) > pdb_format::kMaxModelSize) {
        return Damaged(Describe(position) + ": model data is not a blob of 1 byte to 256 MiB");
      }
      if (record.model != 0) return Damaged(Describe(position) + ": model data given twice");
      index_->SetModel(position, index_->arena().Store(data, size, true), size);
    }
    if (rc != SQLITE_DONE) return SqliteProblem("unreadable model data");
    return Failure::kNone;
  }

  sqlite3* db_;
  ProductIndex* index_;
  std::size_t fileSize_;
  std::vector<sqlite3_int64> ids_;  // record ids in scan order (ascending)
  bool denseIds_ = false;           // ids_ are consecutive numbers
  std::string problem_;
};

}  // namespace

Failure LoadProductFile(const char* path, ProductIndex* index, std::string* problem) {
  if (path == nullptr || *path == '\0') {
    *problem = "no file name given";
    return Failure::kCannotOpen;
  }
  std::size_t fileSize = 0;
  Failure failure = CheckFile(path, &fileSize, problem);
  if (failure != Failure::kNone) return failure;
  KeepFreedMemoryForOpen(fileSize);

  // The connection lives only for this load, on this thread: SQLite's own
  // locking of it would be pure cost.
  sqlite3* db = nullptr;
  const std::string uri = ReadOnlyUri(path);
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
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

  failure = Loader(db, index, fileSize).Run(problem);
  sqlite3_close(db);
  return failure;
}

}  // namespace pdb_loader
