// The ductwork system of a room-side record as the front-ends show it. The
// library's update rebuilds the system list for the device type and the
// ductwork system file but keeps the chosen system, so the record may name
// a system the list does not offer (an extract system after the device
// became a supply device, a system that left the file). The dialog shows
// no system then and the export carries none; the text, the JSON and the
// page say the same, and the command tells the user once.
#ifndef KORRIN_MAINUIWIN_ROOMSIDESYSTEM_H_
#define KORRIN_MAINUIWIN_ROOMSIDESYSTEM_H_

#include <cstdio>

#include "MainUIWin/DialogView.h"

// True when the record names a system that its list does not offer.
template <class Record>
bool StaleSystem(const Record* record) {
  const float chosen = record->VSelectedSystem;
  return chosen != 0.0f && !ListOffers(record->SystemList, chosen);
}

// The chosen system's type, -1 (none) for a system the list does not offer.
template <class Record>
int ShownSystemType(const Record* record) {
  if (!ListOffers(record->SystemList, record->VSelectedSystem)) return -1;
  return record->VSelectedSystemType;
}

// Says on stderr, after prefix, that the system chosen before is not
// offered for the record's product.
template <class Record>
void ReportStaleSystem(const Record* record, const char* prefix) {
  if (!StaleSystem(record)) return;
  std::fprintf(stderr,
               "%s: the ductwork system %g chosen before is not among the systems offered for "
               "%s; choose one with --system\n",
               prefix, static_cast<double>(record->VSelectedSystem), ItemText(record->ID).c_str());
}

#endif  // KORRIN_MAINUIWIN_ROOMSIDESYSTEM_H_
