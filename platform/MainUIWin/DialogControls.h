// The control states of the four dialogs as their subcommands' options
// name them: the "controls" member of the --json output, which tells a
// front-end drawing the dialog which inputs to offer, grey out or show in
// the third state. Only options that a control state of the record governs
// appear; "export" is the placement command's state. The states are read
// as the last update of the run left them.
#ifndef KORRIN_MAINUIWIN_DIALOGCONTROLS_H_
#define KORRIN_MAINUIWIN_DIALOGCONTROLS_H_

#include <nlohmann/json.hpp>

#include "korrin/C_BLDll.h"

// {"option": "enabled" | "disabled" | "third", ...} of each dialog.
nlohmann::json AhuControls(const DlgVar* record);
nlohmann::json AtdControls(const AirTerminalDeviceDlgVar* record);
nlohmann::json ConnectionPartControls(const ConnectionPartDlgVar* record);
nlohmann::json DistributionBoxControls(const DistributionBoxDlgVar* record);

#endif  // KORRIN_MAINUIWIN_DIALOGCONTROLS_H_
