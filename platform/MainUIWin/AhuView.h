// What the air handling unit dialog shows, as text for a terminal and as
// JSON for scripts (docs/ahu-json.md). A unit's identity and results are
// shown only while the user's chosen unit is selected; flows and pressures
// appear in the user's units.
#ifndef KORRIN_MAINUIWIN_AHUVIEW_H_
#define KORRIN_MAINUIWIN_AHUVIEW_H_

#include <nlohmann/json.hpp>

#include "MainUIWin/AhuInputs.h"
#include "MainUIWin/BuiltInOptions.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/UnitSelection.h"
#include "korrin/C_BLDll.h"

struct AhuView {
  C_BLDll* library;
  const DlgVar* record;
  const AhuSelection* selection;
  AhuUnits units;
  const FrontEndSettings* settings;
  BuiltInOptions builtIn;  // of the selected unit
  // The JSON leaves out the lists, whose unit type list grows with the
  // database: a comparison's row needs only the unit.
  bool withoutLists = false;
};

// The entered inputs, the lists with the current choices, the state of the
// selection, and for a selected unit its identity, accessories, results and
// the A-weighted total. A built-in plate that the user declined is shown
// unticked, as the model parameters carry it, and a plate the unit does
// not have is never ticked; the command says why.
void PrintAhu(const AhuView& view);
// The program's title, the dialog's and the entered inputs, as PrintAhu
// begins.
void PrintAhuInputs(const AhuView& view);

// The same as data.
nlohmann::json AhuToJson(const AhuView& view);

#endif  // KORRIN_MAINUIWIN_AHUVIEW_H_
