// The family-member reader keeps the address and number of the family's
// member keys inside the open database's index (no copies) in the first
// bytes of the caller's reader storage (copied with memcpy: the storage has
// no alignment guarantee).
#include "PressureLib/FamilyMembers.h"

#include <cstring>
#include <string_view>

#include "ProductDbLib/ProductDb.h"

namespace {

struct MemberList {
  const std::string_view* keys;
  int count;
};

MemberList Members(const void* reader) {
  MemberList members;
  std::memcpy(&members, reader, sizeof(members));
  return members;
}

void SetMembers(void* reader, const MemberList& members) {
  std::memcpy(reader, &members, sizeof(members));
}

}  // namespace

static_assert(sizeof(MemberList) <= kFamilyReaderSize, "the reader holds the member list");

void qpfm_init(void* reader) {
  if (reader != nullptr) std::memset(reader, 0, kFamilyReaderSize);
}

int qpfm_read(void* reader, int16_t database, const char* recordClass, const char* familyKey) {
  if (reader == nullptr) return 0;
  qpfm_release(reader);
  if (recordClass == nullptr || familyKey == nullptr) return 0;
  MemberList members{nullptr, 0};
  members.count = pdb_get_family_member_keys(database, recordClass, familyKey, &members.keys);
  if (members.count <= 0 || members.keys == nullptr) return 0;
  SetMembers(reader, members);
  return members.count;
}

int qpfm_get(void* reader, int index, void* member) {
  if (reader == nullptr || member == nullptr) return -1;
  const MemberList members = Members(reader);
  if (members.keys == nullptr || index < 0 || index >= members.count) return -1;
  char* entry = static_cast<char*>(member);
  const std::string_view name = members.keys[index];
  // The name field is blank-padded to its width, as the database keeps it.
  std::memset(entry, ' ', kFamilyMemberNameSize);
  std::memcpy(entry, name.data(),
              name.size() < kFamilyMemberNameSize ? name.size() : kFamilyMemberNameSize);
  return 0;
}

void qpfm_release(void* reader) {
  if (reader == nullptr) return;
  SetMembers(reader, MemberList{nullptr, 0});
}
