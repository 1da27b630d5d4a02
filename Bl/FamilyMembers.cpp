// The member walk shared by the product identity and the AHU lists. The
// reader's storage lives inside the object; the reader is released when the
// object goes, so every early return of a caller frees what was read.
#include "Bl/FamilyMembers.h"

#include <cstring>
#include <string>

#include "Bl/FixedText.h"
#include "UtilityLib/Strings.h"

namespace {

// Width of the record field the walk writes.
const int kIdWidth = sizeof(DlgVar::ID);
static_assert(kIdWidth > kFamilyMemberNameSize, "a member name and its terminator fit ID");

// The text of a fixed field, terminated, in out (width + 1 bytes).
void FieldText(char* out, const char* field, std::size_t width) {
  const std::size_t length = strnlen(field, width);
  std::memcpy(out, field, length);
  out[length] = '\0';
}

int ReadMembers(void* reader, int16_t database, const DlgVar* record) {
  char recordClass[sizeof(record->ClassID) + 1];
  char family[sizeof(record->FamilyID) + 1];
  FieldText(recordClass, record->ClassID, sizeof(record->ClassID));
  FieldText(family, record->FamilyID, sizeof(record->FamilyID));
  const int count = qpfm_read(reader, database, recordClass, family);
  return count > 0 ? count : 0;
}

}  // namespace

AhuFamilyMembers::AhuFamilyMembers() { qpfm_init(reader_); }

AhuFamilyMembers::~AhuFamilyMembers() { qpfm_release(reader_); }

int AhuFamilyMembers::Read(C_BLDll2& library, DlgVar* record) {
  if (record == nullptr) return 0;
  int count = ReadMembers(reader_, library.DatabaseHandle, record);
  if (count == 0) {
    // A record whose class was never set (or was damaged) still finds the
    // members once the class names the AHU records.
    library.GetToDlgVarClassID2(record);
    count = ReadMembers(reader_, library.DatabaseHandle, record);
  }
  return count;
}

bool AhuFamilyMembers::Name(int index, char* id) {
  if (id == nullptr) return false;
  unsigned char member[kFamilyMemberSize];
  std::memset(member, 0, sizeof(member));
  if (qpfm_get(reader_, index, member) != 0) return false;
  // The whole field is cleared first: the trim below starts at the field's
  // last byte and would stop at a byte left over from a longer earlier name.
  std::memset(id, 0, kIdWidth);
  gwmakesz(id, reinterpret_cast<const char*>(member), kFamilyMemberNameSize);
  C_BLDll2::TrimRight(id, kIdWidth);
  return true;
}
