#include "MainUIWin/DialogRecord.h"

#include <cstddef>
#include <cstring>

DialogRecord::DialogRecord(C_BLDll* library)
    : library_(library), record_(std::make_unique<DlgVar>()) {
  // The dialog clears these before the library initialises the record.
  std::memset(record_->DuctworkSystemFile, 0, sizeof(record_->DuctworkSystemFile));
  record_->lastCeilingWithoutMountingPlateSelection = false;
  library_->DlgVar_InitVar(record_.get());
  library_->DlgVar_LoadFromRegistry(record_.get(), nullptr);
}

DialogRecord::~DialogRecord() { library_->DlgVar_FreeVar(record_.get()); }

void DialogRecord::CopyValuesOf(const DlgVar& other) {
  DlgVar* mine = record_.get();
  ComboListData* const lists[] = {
      mine->UnitTypeList,     mine->PreHeaterList,  mine->AfterHeaterList, mine->InspectionSideList,
      mine->SilencerList,     mine->ResultsList,    mine->SystemForAHUList, mine->SupplyDuctList,
      mine->OutdoorDuctList,  mine->ExtractDuctList, mine->ExhaustDuctList,
  };
  AccessoryItem* const accessories = mine->Accessories;
  // The record is packed, so it is copied byte-wise. The two sequences of
  // ductwork systems own their storage: each record keeps its own, which
  // every update reads again from the ductwork system file.
  const std::size_t sequences[] = {offsetof(DlgVar, SystemsForAHU),
                                   offsetof(DlgVar, DuctworkSystems)};
  unsigned char ownSequences[2][sizeof(DuctworkSystemList)];
  char* bytes = reinterpret_cast<char*>(mine);
  for (int i = 0; i < 2; ++i) std::memcpy(ownSequences[i], bytes + sequences[i], sizeof(DuctworkSystemList));
  std::memcpy(static_cast<void*>(mine), static_cast<const void*>(&other), sizeof(DlgVar));
  for (int i = 0; i < 2; ++i) std::memcpy(bytes + sequences[i], ownSequences[i], sizeof(DuctworkSystemList));
  mine->UnitTypeList = lists[0];
  mine->PreHeaterList = lists[1];
  mine->AfterHeaterList = lists[2];
  mine->InspectionSideList = lists[3];
  mine->SilencerList = lists[4];
  mine->ResultsList = lists[5];
  mine->SystemForAHUList = lists[6];
  mine->SupplyDuctList = lists[7];
  mine->OutdoorDuctList = lists[8];
  mine->ExtractDuctList = lists[9];
  mine->ExhaustDuctList = lists[10];
  mine->Accessories = accessories;
}
