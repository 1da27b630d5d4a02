// libFuzzer target: the number fields a user types into the air handling
// unit dialog (flows, pressures, height: 8 bytes each, as the record holds
// them, so a field may lack its terminator), followed by a byte that picks
// a unit of the list. The record is updated on the demo product database
// the way the dialog does it: with a refresh of the lists, then again after
// the unit choice. Every list the update builds is read to its end mark,
// so the sanitizers see any list or text that runs out of its block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "LibraryFuzzSupport.h"
#include "UtilityLib/Strings.h"

namespace {

std::unique_ptr<DlgVar> g_record;

std::size_t ItemCount(const ComboListData* list) {
  std::size_t count = 0;
  for (; list != nullptr && list[count].Value != NULLFLOAT; ++count) {
    korrin_fuzz::Touch(list[count].Text, sizeof(list[count].Text));
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korrin_fuzz::SharedLibrary();
  g_record.reset(new DlgVar());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C_BLDll2* library = korrin_fuzz::SharedLibrary();
  // Every input starts from a fresh record, so that no run depends on the
  // one before.
  DlgVar* record = g_record.get();
  if (library->DlgVar_InitVar(record) != 0) std::abort();
  korrin_fuzz::Input input(data, size);
  char* fields[] = {record->IEditOutdoorAir_PA, record->IEditSupplyAir_PA,
                    record->IEditExtractAir_PA, record->IEditExhaustAir_PA,
                    record->IEditSupply_LS,     record->IEditExtract_LS,
                    record->IEditHeightFromBottom_MM};
  for (char* field : fields) {
    const std::string bytes = input.Bytes(8);
    std::memset(field, 0, 8);
    std::memcpy(field, bytes.data(), bytes.size());
  }
  const uint8_t pick = input.Byte();

  library->DlgVar_UpdateVar(record, true, false, false, true);
  ComboListData* units = record->UnitTypeList;
  const std::size_t count = ItemCount(units);
  if (count > 0) {
    record->VSelectedUnitType = units[pick % count].Value;
    library->DlgVar_UpdateVar(record, false, false, false, true);
  }
  ComboListData* lists[] = {record->UnitTypeList,    record->PreHeaterList,
                            record->AfterHeaterList, record->InspectionSideList,
                            record->SilencerList,    record->ResultsList};
  for (ComboListData* list : lists) ItemCount(list);
  library->DlgVar_FreeVar(record);
  return 0;
}
