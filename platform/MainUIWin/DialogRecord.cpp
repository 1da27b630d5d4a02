#include "MainUIWin/DialogRecord.h"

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
