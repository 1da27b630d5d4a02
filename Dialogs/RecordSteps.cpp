/*
 * Non-template record steps: byte ranges cleared, library lists and accessory arrays released at
 * member offsets, and the null-record check. Offsets are added to the record's raw bytes, so
 * packed members are reached without pointers to them.
 */
#include "Dialogs/RecordSteps.h"

#include <cstring>

#include "Bl/Report.h"

namespace {

unsigned char* MemberAddress(void* record, std::size_t offset) {
  return static_cast<unsigned char*>(record) + offset;
}

}  // namespace

void ClearRecordBytes(void* record, std::size_t begin, std::size_t end) {
  // end must not be below begin, since the unsigned difference would wrap to a huge length.
  std::memset(MemberAddress(record, begin), 0, end - begin);
}

void FreeListsAt(C_BLDll2& library, void* record, std::initializer_list<std::size_t> offsets) {
  for (std::size_t offset : offsets) {
    PackedField<ComboListData*> list(MemberAddress(record, offset));
    library.FreeComboListData(list.get());
  }
}

void FreeAccessoriesAt(C_BLDll2& library, void* record, std::size_t offset) {
  PackedField<AccessoryItem*> accessories(MemberAddress(record, offset));
  library.FreeItemArray(accessories.get());
}

bool MissingRecord(const void* record, const std::string& message, const char* source, int line,
                   const char* function) {
  if (record != nullptr) return false;
  ReportError(message, source, line, function);
  return true;
}
