// What the air terminal device dialog shows, as text for a terminal and as
// JSON for scripts, and why its placement command is disabled.
#ifndef KORRIN_MAINUIWIN_ATDVIEW_H_
#define KORRIN_MAINUIWIN_ATDVIEW_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// The longest user code the library accepts, in bytes.
const std::size_t kUserCodeLimit = 10;

// The name of a connection orientation value (4 left, 5 right, 6 up,
// 7 down), as the room-side dialogs show it; another value as a number.
std::string OrientationName(float value);

// Why the record's placement command is disabled, one plain reason each
// (no supply air flow, no user code, a user code too long), in the language
// of library's texts; empty when the command is enabled.
std::vector<std::string> PlacementObstacles(C_BLDll* library,
                                            const AirTerminalDeviceDlgVar* record);

// The lists with their choices, the inputs, the device's identity, the
// results lines and whether it can be placed.
void PrintAtd(C_BLDll* library, const AirTerminalDeviceDlgVar* record);

// The same as data (documented in docs/command-line.md).
nlohmann::json AtdToJson(C_BLDll* library, const AirTerminalDeviceDlgVar* record);

#endif  // KORRIN_MAINUIWIN_ATDVIEW_H_
