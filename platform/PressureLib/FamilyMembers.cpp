// The family-member reader keeps the member names of the family it read in
// a heap list whose address lives in the first bytes of the caller's reader
// storage (copied with memcpy: the storage has no alignment guarantee).
#include "PressureLib/FamilyMembers.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"

namespace {

using MemberList = std::vector<std::string>;

MemberList* Members(void* reader) {
  MemberList* members;
  std::memcpy(&members, reader, sizeof(members));
  return members;
}

void SetMembers(void* reader, MemberList* members) {
  std::memcpy(reader, &members, sizeof(members));
}

}  // namespace

static_assert(sizeof(MemberList*) <= kFamilyReaderSize, "the reader holds a pointer");

void qpfm_init(void* reader) {
  if (reader != nullptr) std::memset(reader, 0, kFamilyReaderSize);
}

int qpfm_read(void* reader, int16_t database, const char* recordClass, const char* familyKey) {
  if (reader == nullptr) return 0;
  qpfm_release(reader);
  if (recordClass == nullptr || familyKey == nullptr) return 0;
  MemberList names;
  int count = pdb_get_family_members(database, recordClass, familyKey, &names);
  if (count <= 0) return 0;
  MemberList* members = new (std::nothrow) MemberList(std::move(names));
  if (members == nullptr) return 0;
  SetMembers(reader, members);
  return static_cast<int>(members->size());
}

int qpfm_get(void* reader, int index, void* member) {
  if (reader == nullptr || member == nullptr) return -1;
  MemberList* members = Members(reader);
  if (members == nullptr || index < 0 || index >= static_cast<int>(members->size())) return -1;
  char* entry = static_cast<char*>(member);
  const std::string& name = (*members)[static_cast<size_t>(index)];
  // The name field is blank-padded to its width, as the database keeps it.
  std::memset(entry, ' ', kFamilyMemberNameSize);
  std::memcpy(entry, name.data(),
              name.size() < kFamilyMemberNameSize ? name.size() : kFamilyMemberNameSize);
  return 0;
}

void qpfm_release(void* reader) {
  if (reader == nullptr) return;
  delete Members(reader);
  SetMembers(reader, nullptr);
}
