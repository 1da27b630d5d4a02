// The options of "Korrin ahu" and how they enter the unit's record: numbers
// checked and converted from the user's units into the library's l/s and Pa,
// paths made absolute, choices matched against the lists the library built.
#ifndef KORRIN_MAINUIWIN_AHUINPUTS_H_
#define KORRIN_MAINUIWIN_AHUINPUTS_H_

#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/Quantities.h"
#include "korrin/C_BLDll.h"

const std::vector<FlagDescription>& AhuOptions();

// The display units in force: an option given now, else the stored choice.
struct AhuUnits {
  const DisplayUnit* flow;
  const DisplayUnit* pressure;
};
// Reads --flow-unit and --pressure-unit over the stored ones; false with
// *error for a unit it does not know.
bool ChooseUnits(const Arguments& args, FrontEndSettings* settings, AhuUnits* units,
                 std::string* error);

// Writes the numbers, paths, database choice, ceiling plate and language of
// the options into the record; the ductwork file is the stored one unless
// an option names another, and settings keeps it. False with *error (a
// usage error) for a value that cannot be taken.
bool ApplyInputs(const Arguments& args, const AhuUnits& units,
                 const std::string& workingDirectory, DlgVar* record, FrontEndSettings* settings,
                 std::string* error);

// The inputs of the record that a selection needs but lacks, in words; an
// installation height outside what the unit allows is one of them.
std::vector<std::string> MissingInputs(C_BLDll* library, const DlgVar* record);

#endif  // KORRIN_MAINUIWIN_AHUINPUTS_H_
