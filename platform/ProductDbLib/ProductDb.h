// The product database: records named by a class text and a key text, each
// with numbered, typed attributes (an element size, an element count and the
// bytes), families with their member units, and model data. The file is an
// SQLite database (format in docs/product-database.md); pdb_open_database
// validates it and loads it whole into an in-memory index, so every later
// read is a hash lookup. A database is addressed by a signed 16-bit handle.
//
// Records are pointers into the open database's index: they stay valid until
// the database is closed. pdb_free_record is accepted for every record
// pointer and never invalidates another one.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTDB_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTDB_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PdbRecord;

// Names the system relies on.
#define CID_XQMODEL "QMD"
const int AID_QMODELID = 1525;
#define PDB_HEADER_CLASS "000"
#define PDB_HEADER_KEY "FILEHEADER"

// Longest class and key texts, without terminator.
const int kPdbMaxClassLength = 4;
const int kPdbMaxKeyLength = 31;

// Element types of attributes.
enum PdbType {
  kPdbText = 1,     // element size 1; count = bytes, no terminator stored
  kPdbInt16 = 2,
  kPdbInt32 = 3,
  kPdbFloat32 = 4,
  kPdbFloat64 = 5,
  kPdbBytes = 6,    // unsigned bytes
  kPdbStruct = 7,   // fixed-size elements of mixed fields
};

void pdb_initialize();
void pdb_set_warning_mode(int mode);

// Opens and validates a database file. messageFile names the library's
// message texts (Orvoqpd.ddq; built-in texts are used when it is missing).
// A handle >= 0, or negative (reported) for a missing, unreadable, damaged
// or foreign file.
int16_t pdb_open_database(const char* messageFile, const char* path, int flags);
void pdb_close_database(int16_t handle);

// Copies attribute number of record (class, key) into buffer, at most size
// bytes, and adds a terminator when the value is text and room is left.
// *count receives the element count, 0 when the record or attribute does not
// exist. Returns the count.
int pdb_read_attribute(int16_t handle, const char* recordClass, const char* key, int number,
                       int16_t* count, void* buffer, int size);

// The record (class, key), or null (reported as "Record ((%s):%s) not
// found!" only when reportMissing is non-zero).
PdbRecord* pdb_find_record(int16_t handle, const char* recordClass, const char* key,
                           int reportMissing);

// With a buffer: copies the attribute as pdb_read_attribute does and returns
// buffer. With a null buffer: returns a pointer to the value's count
// elements inside the database (valid until it is closed). Null and *count 0
// when the attribute does not exist.
const void* pdb_get_record_attribute(int16_t handle, PdbRecord* record, int number,
                                     int16_t* count, void* buffer, int size);

// Element type and element size of an attribute; false when it does not
// exist.
bool pdb_get_attribute_type(int16_t handle, PdbRecord* record, int number, PdbType* type,
                            int* elementSize);

// Copies the record's class and key (terminated, bounded by the sizes) into
// the outputs that are not null. 0, or -1 for a bad handle or record.
int pdb_get_record_id(int16_t handle, PdbRecord* record, char* classOut, int classSize,
                      char* keyOut, int keySize);

// Rewrites a key read from a record into its display form in place: trailing
// blanks removed.
void pdb_convert_key(int16_t handle, char* key, int size);

// Full scans in the database's stable record order.
int pdb_begin_scan(int16_t handle);
int pdb_rewind_scan(int16_t handle);
PdbRecord* pdb_first_record(int16_t handle);
PdbRecord* pdb_next_record(int16_t handle, PdbRecord* current);
int pdb_end_scan(int16_t handle);
void pdb_free_record(PdbRecord* record);

// Model data of a model record (class CID_XQMODEL): its size in bytes, and
// a copy that the caller releases with pdb_free_model (null when the record
// has none).
int32_t pdb_get_model_size(int16_t handle, PdbRecord* record);
void* qbgetahm(int16_t handle, PdbRecord* record, int32_t* size);
void pdb_free_model(void* data);

// Member unit keys of the family (class, family key), in the order the
// source listed them. Returns their number; 0 when the family does not exist
// or has none.
int pdb_get_family_members(int16_t handle, const char* recordClass, const char* familyKey,
                           std::vector<std::string>* members);

// The same member keys without copies: *keys points at the views (into the
// open database, valid until it is closed) and the number is returned; 0
// and null as above. keys may be null.
int pdb_get_family_member_keys(int16_t handle, const char* recordClass, const char* familyKey,
                               const std::string_view** keys);

// Number of records (0 for a bad handle).
int pdb_record_count(int16_t handle);

// --- Additions of this implementation ---

// Negative results of pdb_open_database.
const int16_t kPdbOpenCannotOpen = -1;     // missing, unreadable, not a regular file
const int16_t kPdbOpenNotDatabase = -2;    // not SQLite, or no product database marker
const int16_t kPdbOpenDamaged = -3;        // marked as a product database, inconsistent
const int16_t kPdbOpenTooMany = -4;        // every handle is in use
// Databases that can be open at the same time (handles 0 to this - 1).
const int kPdbMaxOpenDatabases = 64;

// Attribute numbers of the record, ascending, into *numbers (may be null).
// Returns their number, or -1 for a bad handle or record.
int pdb_list_attributes(int16_t handle, PdbRecord* record, std::vector<int>* numbers);

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTDB_H_
