// The argument check that every air handling unit list operation starts
// with: the address of the list pointer and the record must both be given.
#ifndef KORRIN_BL_LISTARGUMENTS_H_
#define KORRIN_BL_LISTARGUMENTS_H_

#include "Bl/Report.h"
#include "korrin/SelectionRecords.h"

// True when both are there; otherwise reports the missing one ("combo==NULL"
// or "dlgVar==NULL", source Bl\ComboListGetData, the operation's name) and
// answers false.
inline bool CheckListArguments(ComboListData** list, const DlgVar* record, int line,
                               const char* function) {
  if (list == nullptr) {
    ReportError("combo==NULL", "Bl\\ComboListGetData", line, function);
    return false;
  }
  if (record == nullptr) {
    ReportError("dlgVar==NULL", "Bl\\ComboListGetData", line, function);
    return false;
  }
  return true;
}

// The check, reported with the caller's line.
#define ListArgumentsGiven(list, record, function) \
  CheckListArguments((list), (record), __LINE__, (function))

#endif  // KORRIN_BL_LISTARGUMENTS_H_
