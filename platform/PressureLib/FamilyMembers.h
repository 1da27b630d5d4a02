// The family-member reader: the member units of a product family, in the
// database's member order. It reads the names from the open database, so a
// reader is used and released before that database is closed. The caller provides the reader's storage
// (kFamilyReaderSize bytes, zeroed) and the member entries
// (kFamilyMemberSize bytes, zeroed); a member entry starts with the member's
// name in kFamilyMemberNameSize bytes, not necessarily terminated.
#ifndef KORRIN_PRESSURELIB_FAMILYMEMBERS_H_
#define KORRIN_PRESSURELIB_FAMILYMEMBERS_H_

#include <cstdint>

const int kFamilyReaderSize = 251;
const int kFamilyMemberSize = 338;
const int kFamilyMemberNameSize = 30;

// Prepares a reader.
void qpfm_init(void* reader);
// Loads the members of the family (class, family key) of the open database;
// their number, 0 when the family does not exist, the class does not match
// or the family has no members. A reader that held members releases them
// first.
int qpfm_read(void* reader, int16_t database, const char* recordClass, const char* familyKey);
// Fills member entry index (0-based); 0 on success, -1 for an index out of
// range.
int qpfm_get(void* reader, int index, void* member);
// Frees what qpfm_read loaded.
void qpfm_release(void* reader);

#endif  // KORRIN_PRESSURELIB_FAMILYMEMBERS_H_
