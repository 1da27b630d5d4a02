// The ProductDbLib interface: a table of open databases addressed by small
// handles, and the read operations on their in-memory indexes.
//
// Thread safety: databases can be opened and closed from any thread; a
// mutex guards the choice of a free handle and the message texts. A handle
// is resolved by one atomic load, without a lock, as every read starts with
// it. Reads of an open database do not change it and may run concurrently;
// a scan cursor belongs to its handle, so one handle runs one scan at a time.
// Closing a database while another thread reads it is the caller's error, as
// with any handle.
#include "ProductDbLib/ProductDb.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "ProductDbLib/ProductDbFormat.h"
#include "ProductDbLib/ProductFileLoader.h"
#include "ProductDbLib/ProductIndex.h"
#include "ProductDbLib/ProductMessages.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PDebug.h"

namespace {

// Tag given with warnings, errors and tracked allocations.
constexpr const char* kSource = "ProductDbLib";
// Cursor value before the first record; pdb_next_record turns it into position 0 explicitly
// instead of relying on wrap-around.
constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);

// Owned through its g_open slot from a successful open until close.
struct OpenDatabase {
  pdb_index::ProductIndex index;
  std::string path;
  // Used by pdb_next_record when the record it is given does not belong to this database.
  std::size_t cursor = kBeforeFirst;  // position of the scan's current record
};

std::mutex g_mutex;  // the choice of free handles, g_messages
// Written only under g_mutex; read without it.
std::atomic<OpenDatabase*> g_open[kPdbMaxOpenDatabases];
// Loaded again at every open, under g_mutex.
pdb_messages::MessageTable g_messages;
std::atomic<int> g_warningMode{0};

// Takes g_mutex, so it must never be called while that mutex is held.
std::string Message(pdb_messages::MessageId id, const std::vector<std::string>& args) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_messages.Format(id, args);
}

// Invalid handles and records are reported only when the warning mode asks
// for it: callers probe with handle -1 while no database is open.
void ReportBadArgument(pdb_messages::MessageId id, int16_t handle, const char* function) {
  if (g_warningMode.load() == 0) return;
  PDebug::Warning(Message(id, {std::to_string(handle), function}), kSource, __LINE__, function);
}

// A handle out of range, such as -1, or a free slot gives null; the acquire load pairs with the
// release store in pdb_open_database, so a found database is fully built.
OpenDatabase* Lookup(int16_t handle, const char* function) {
  OpenDatabase* database = nullptr;
  if (handle >= 0 && handle < kPdbMaxOpenDatabases) {
    database = g_open[handle].load(std::memory_order_acquire);
  }
  if (database == nullptr) ReportBadArgument(pdb_messages::kBadHandle, handle, function);
  return database;
}

// The database of handle when record is one of its records.
OpenDatabase* LookupRecord(int16_t handle, const PdbRecord* record, const char* function) {
  OpenDatabase* database = Lookup(handle, function);
  if (database == nullptr) return nullptr;
  // Stops a record of another database, or a stale pointer, from being looked up in this handle's
  // index.
  if (!database->index.Contains(record)) {
    ReportBadArgument(pdb_messages::kBadRecord, handle, function);
    return nullptr;
  }
  return database;
}

// Bytes of a UTF-8 text of length bytes that fit into limit bytes without
// cutting a character.
std::size_t WholeCharacters(const char* text, std::size_t length, std::size_t limit) {
  // Otherwise it steps back from the byte at limit while that byte is a UTF-8 continuation byte.
  // For "aé" (61 C3 A9) with limit 2, text[2] is A9, a continuation byte, so n becomes 1 and only
  // "a" is kept.
  if (length <= limit) return length;
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Copies a value into buffer as pdb_read_attribute describes.
void CopyValue(const pdb_index::Attribute& a, void* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  const std::size_t limit = static_cast<std::size_t>(size);
  if (a.type() == kPdbText) {
    const char* text = reinterpret_cast<const char*>(a.data());
    const std::size_t n = WholeCharacters(text, a.size(), limit);
    std::memcpy(buffer, text, n);
    // A text that fills the buffer exactly gets no terminator; other types are copied as raw
    // bytes, truncated to size, never terminated.
    if (n < limit) static_cast<char*>(buffer)[n] = '\0';
  } else {
    std::memcpy(buffer, a.data(), std::min(limit, a.size()));
  }
}

// Bounded, terminated copy of a text; never half a UTF-8 character.
void CopyText(std::string_view text, char* out, int size) {
  if (out == nullptr || size <= 0) return;
  // One byte is kept for the terminator, so size 1 always gives an empty string.
  const std::size_t n =
      WholeCharacters(text.data(), text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Any failure other than not-a-database and damaged is reported as cannot-open.
int16_t OpenFailure(pdb_loader::Failure failure, const char* path, const std::string& problem) {
  const std::string shown = path == nullptr ? "(null)" : path;
  pdb_messages::MessageId id = pdb_messages::kCannotOpen;
  int16_t result = kPdbOpenCannotOpen;
  if (failure == pdb_loader::Failure::kNotProductDatabase) {
    id = pdb_messages::kNotProductDatabase;
    result = kPdbOpenNotDatabase;
  } else if (failure == pdb_loader::Failure::kDamaged) {
    id = pdb_messages::kDamaged;
    result = kPdbOpenDamaged;
  }
  PDebug::Error(Message(id, {shown, problem}), kSource, __LINE__, "pdb_open_database");
  return result;
}

}  // namespace

void pdb_initialize() {}

void pdb_set_warning_mode(int mode) { g_warningMode.store(mode); }

int16_t pdb_open_database(const char* messageFile, const char* path, int /*flags*/) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messages.Load(messageFile);
  }
  // Loaded outside the lock, so a long load does not hold up other opens and closes; on failure
  // the unique_ptr frees the partial index.
  auto database = std::make_unique<OpenDatabase>();
  std::string problem;
  const pdb_loader::Failure failure = pdb_loader::LoadProductFile(path, &database->index, &problem);
  if (failure != pdb_loader::Failure::kNone) return OpenFailure(failure, path, problem);
  database->path = path;

  std::lock_guard<std::mutex> lock(g_mutex);
  // Takes the lowest free handle; a relaxed load is enough because slots are only written while
  // g_mutex is held, as it is here.
  for (int16_t handle = 0; handle < kPdbMaxOpenDatabases; ++handle) {
    if (g_open[handle].load(std::memory_order_relaxed) == nullptr) {
      g_open[handle].store(database.release(), std::memory_order_release);
      return handle;
    }
  }
  // Formats directly, since g_mutex is already held and Message would lock it again; the unplaced
  // database is freed when the function returns.
  const std::string message =
      g_messages.Format(pdb_messages::kTooManyOpen, {std::to_string(kPdbMaxOpenDatabases), path});
  PDebug::Error(message, kSource, __LINE__, "pdb_open_database");
  return kPdbOpenTooMany;
}

void pdb_close_database(int16_t handle) {
  // Declared before the lock, so the database is destroyed after g_mutex is released.
  std::unique_ptr<OpenDatabase> closing;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (handle >= 0 && handle < kPdbMaxOpenDatabases) {
      closing.reset(g_open[handle].exchange(nullptr, std::memory_order_acq_rel));
    }
  }
  // A handle that is out of range or already closed is reported.
  if (!closing) ReportBadArgument(pdb_messages::kBadHandle, handle, "pdb_close_database");
}

int pdb_read_attribute(int16_t handle, const char* recordClass, const char* key, int number,
                       int16_t* count, void* buffer, int size) {
  // Zeroed first, so every failure leaves a count of 0.
  if (count != nullptr) *count = 0;
  OpenDatabase* database = Lookup(handle, "pdb_read_attribute");
  if (database == nullptr) return 0;
  const PdbRecord* record = database->index.Find(recordClass, key);
  if (record == nullptr) return 0;
  const pdb_index::Attribute* a = database->index.FindAttribute(*record, number);
  if (a == nullptr) return 0;
  CopyValue(*a, buffer, size);
  // The count is narrowed to int16_t here, while the return value keeps the full int.
  if (count != nullptr) *count = static_cast<int16_t>(a->count());
  return a->count();
}

PdbRecord* pdb_find_record(int16_t handle, const char* recordClass, const char* key,
                           int reportMissing) {
  OpenDatabase* database = Lookup(handle, "pdb_find_record");
  if (database == nullptr) return nullptr;
  PdbRecord* record = database->index.Find(recordClass, key);
  // A missing record is warned of only on request, whatever the warning mode.
  if (record == nullptr && reportMissing != 0) {
    PDebug::Warning(Message(pdb_messages::kRecordNotFound,
                            {recordClass ? recordClass : "(null)", key ? key : "(null)"}),
                    kSource, __LINE__, "pdb_find_record");
  }
  return record;
}

const void* pdb_get_record_attribute(int16_t handle, PdbRecord* record, int number, int16_t* count,
                                     void* buffer, int size) {
  if (count != nullptr) *count = 0;
  OpenDatabase* database = LookupRecord(handle, record, "pdb_get_record_attribute");
  if (database == nullptr) return nullptr;
  const pdb_index::Attribute* a = database->index.FindAttribute(*record, number);
  if (a == nullptr) return nullptr;
  if (count != nullptr) *count = static_cast<int16_t>(a->count());
  // Without a buffer, a pointer into the index is returned, valid until the database is closed.
  if (buffer == nullptr) return a->data();
  CopyValue(*a, buffer, size);
  return buffer;
}

bool pdb_get_attribute_type(int16_t handle, PdbRecord* record, int number, PdbType* type,
                            int* elementSize) {
  OpenDatabase* database = LookupRecord(handle, record, "pdb_get_attribute_type");
  if (database == nullptr) return false;
  const pdb_index::Attribute* a = database->index.FindAttribute(*record, number);
  if (a == nullptr) return false;
  if (type != nullptr) *type = a->type();
  if (elementSize != nullptr) *elementSize = a->elementSize();
  return true;
}

int pdb_get_record_id(int16_t handle, PdbRecord* record, char* classOut, int classSize,
                      char* keyOut, int keySize) {
  if (LookupRecord(handle, record, "pdb_get_record_id") == nullptr) return -1;
  CopyText(record->Class(), classOut, classSize);
  CopyText(record->Key(), keyOut, keySize);
  return 0;
}

void pdb_convert_key(int16_t /*handle*/, char* key, int size) {
  if (key == nullptr || size <= 0) return;
  // Trims in place within at most size bytes; the terminator is written only when the trimmed text
  // is shorter than size.
  const std::size_t length =
      pdb_format::TrimmedLength(key, strnlen(key, static_cast<std::size_t>(size)));
  if (length < static_cast<std::size_t>(size)) key[length] = '\0';
}

// Begin and end both only rewind the cursor.
int pdb_begin_scan(int16_t handle) { return pdb_rewind_scan(handle); }

int pdb_rewind_scan(int16_t handle) {
  OpenDatabase* database = Lookup(handle, "pdb_rewind_scan");
  if (database == nullptr) return -1;
  database->cursor = kBeforeFirst;
  return 0;
}

PdbRecord* pdb_first_record(int16_t handle) {
  OpenDatabase* database = Lookup(handle, "pdb_first_record");
  if (database == nullptr) return nullptr;
  database->cursor = 0;
  return database->index.RecordAt(0);
}

PdbRecord* pdb_next_record(int16_t handle, PdbRecord* current) {
  OpenDatabase* database = Lookup(handle, "pdb_next_record");
  if (database == nullptr) return nullptr;
  // The record after current when it is one of ours; otherwise the record
  // after the scan's cursor.
  std::size_t position = database->cursor;
  if (database->index.Contains(current)) position = database->index.PositionOf(current);
  // From kBeforeFirst the next position is 0. From the last record the next is size(): the cursor
  // is parked at size() and null is returned, and further calls stay there and keep returning
  // null.
  const std::size_t next = position == kBeforeFirst ? 0 : position + 1;
  if (next >= database->index.size()) {
    database->cursor = database->index.size();
    return nullptr;
  }
  database->cursor = next;
  return database->index.RecordAt(next);
}

int pdb_end_scan(int16_t handle) { return pdb_rewind_scan(handle); }

void pdb_free_record(PdbRecord* /*record*/) {
  // Records belong to the index and live until the database is closed.
}

int32_t pdb_get_model_size(int16_t handle, PdbRecord* record) {
  OpenDatabase* database = LookupRecord(handle, record, "pdb_get_model_size");
  if (database == nullptr) return 0;
  const pdb_index::Model* model = database->index.ModelOf(*record);
  return model == nullptr ? 0 : static_cast<int32_t>(model->size);
}

// Returns a copy the caller owns and must give back through pdb_free_model; size stays 0 on any
// failure.
void* qbgetahm(int16_t handle, PdbRecord* record, int32_t* size) {
  if (size != nullptr) *size = 0;
  OpenDatabase* database = LookupRecord(handle, record, "qbgetahm");
  const pdb_index::Model* model = database == nullptr ? nullptr : database->index.ModelOf(*record);
  if (model == nullptr) return nullptr;
  void* copy = MT_Alloc(model->size, kSource, __LINE__);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, model->data, model->size);
  if (size != nullptr) *size = static_cast<int32_t>(model->size);
  return copy;
}

void pdb_free_model(void* data) { MT_Free(data, kSource, __LINE__); }

// Keys are copied into members; the member count is returned even when members is null.
int pdb_get_family_members(int16_t handle, const char* recordClass, const char* familyKey,
                           std::vector<std::string>* members) {
  if (members != nullptr) members->clear();
  OpenDatabase* database = Lookup(handle, "pdb_get_family_members");
  if (database == nullptr) return 0;
  const PdbRecord* family = database->index.Find(recordClass, familyKey);
  if (family == nullptr) return 0;
  if (members != nullptr) {
    const std::string_view* keys = database->index.MembersOf(*family);
    members->assign(keys, keys + family->memberCount);
  }
  return family->memberCount;
}

// Gives a pointer into the index without copying; it stays valid until the database is closed, and
// stays null for an empty family.
int pdb_get_family_member_keys(int16_t handle, const char* recordClass, const char* familyKey,
                               const std::string_view** keys) {
  if (keys != nullptr) *keys = nullptr;
  OpenDatabase* database = Lookup(handle, "pdb_get_family_member_keys");
  if (database == nullptr) return 0;
  const PdbRecord* family = database->index.Find(recordClass, familyKey);
  if (family == nullptr || family->memberCount == 0) return 0;
  if (keys != nullptr) *keys = database->index.MembersOf(*family);
  return family->memberCount;
}

int pdb_record_count(int16_t handle) {
  OpenDatabase* database = Lookup(handle, "pdb_record_count");
  return database == nullptr ? 0 : static_cast<int>(database->index.size());
}

// Returns -1 for a bad handle or record; otherwise it returns the count, with numbers in the
// record's own attribute order.
int pdb_list_attributes(int16_t handle, PdbRecord* record, std::vector<int>* numbers) {
  if (numbers != nullptr) numbers->clear();
  OpenDatabase* database = LookupRecord(handle, record, "pdb_list_attributes");
  if (database == nullptr) return -1;
  const pdb_index::Attribute* attributes = database->index.AttributesOf(*record);
  if (numbers != nullptr) {
    numbers->reserve(record->attributeCount);
    for (uint32_t i = 0; i < record->attributeCount; ++i) {
      numbers->push_back(attributes[i].number());
    }
  }
  return static_cast<int>(record->attributeCount);
}
