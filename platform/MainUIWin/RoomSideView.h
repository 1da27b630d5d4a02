// What the connection part and distribution box dialogs show, as text for a
// terminal and as JSON for scripts (documented in docs/command-line.md).
#ifndef KORRIN_MAINUIWIN_ROOMSIDEVIEW_H_
#define KORRIN_MAINUIWIN_ROOMSIDEVIEW_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MainUIWin/RoomSideDialog.h"
#include "korrin/C_BLDll.h"

// The collar length as the run left it: the text typed (empty when none
// was), and the range of the product's model.
struct CollarReport {
  std::string typed;
  CollarRange range;
};

// Why the placement command is disabled ("" when it is enabled): every
// connection plugged, or none to join; in the language of library's texts.
std::string ConnectionObstacle(C_BLDll* library, int32_t placementState, const int32_t* states,
                               int count);

void PrintConnectionPart(C_BLDll* library, const ConnectionPartDlgVar* record,
                         const CollarReport& collar);
nlohmann::json ConnectionPartToJson(C_BLDll* library, const ConnectionPartDlgVar* record,
                                    const CollarReport& collar);

void PrintDistributionBox(C_BLDll* library, const DistributionBoxDlgVar* record);
nlohmann::json DistributionBoxToJson(C_BLDll* library, const DistributionBoxDlgVar* record);

#endif  // KORRIN_MAINUIWIN_ROOMSIDEVIEW_H_
