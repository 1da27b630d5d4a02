// The air handling unit record of a subcommand, opened as the unit's dialog
// opens it: initialised by the library and filled with the inputs the
// settings store kept from the last run; its lists are released by the
// library on destruction. The library object must outlive the record.
#ifndef KORRIN_MAINUIWIN_DIALOGRECORD_H_
#define KORRIN_MAINUIWIN_DIALOGRECORD_H_

#include <memory>

#include "korrin/C_BLDll.h"

class DialogRecord {
 public:
  explicit DialogRecord(C_BLDll* library);
  ~DialogRecord();
  DialogRecord(const DialogRecord&) = delete;
  DialogRecord& operator=(const DialogRecord&) = delete;

  DlgVar* get() const { return record_.get(); }

  // Makes this record a copy of other: its inputs, choices and what the
  // library derived from them, so that work on the copy leaves other as it
  // was. The lists the library allocated stay each record's own (the
  // library releases them per record); the copy's next update with the
  // lists rebuilt makes them follow the copied values.
  void CopyValuesOf(const DlgVar& other);
  DlgVar* operator->() const { return record_.get(); }

 private:
  C_BLDll* library_;
  std::unique_ptr<DlgVar> record_;
};

#endif  // KORRIN_MAINUIWIN_DIALOGRECORD_H_
