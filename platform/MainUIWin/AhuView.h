// What the air handling unit dialog shows, as text for a terminal and as
// JSON for scripts.
#ifndef KORRIN_MAINUIWIN_AHUVIEW_H_
#define KORRIN_MAINUIWIN_AHUVIEW_H_

#include <nlohmann/json.hpp>

#include "korrin/C_BLDll.h"

// Lists with the current choices, the unit's identity, the accessories, the
// database message when there is one, and the results list.
void PrintAhu(C_BLDll* library, const DlgVar* record);

// The same as data: lists, identity, operating point, the five spectra and
// the A-weighted total, results lines and the database message.
nlohmann::json AhuToJson(const DlgVar* record);

#endif  // KORRIN_MAINUIWIN_AHUVIEW_H_
