// The options of "Korrin ahu" and how they enter the unit's record: numbers
// checked and converted from the user's units into the library's l/s and Pa,
// paths made absolute, choices matched against the lists the library built.
#ifndef KORRIN_MAINUIWIN_AHUINPUTS_H_
#define KORRIN_MAINUIWIN_AHUINPUTS_H_

#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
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
// the options into the record, and the ductwork file into settings. False
// with *error (a usage error) for a value that cannot be taken.
bool ApplyInputs(const Arguments& args, const AhuUnits& units,
                 const std::string& workingDirectory, DlgVar* record, FrontEndSettings* settings,
                 std::string* error);

struct Keyword {
  const char* word;
  float code;
};

// Finds the item a choice names: a keyword, a value (code or position), the
// item's text, or - for a list of text numbers - the item's English text, all
// compared without regard to case. textHandle 0 skips the English texts.
bool FindChoice(const ComboListData* list, const std::string& choice,
                const std::vector<Keyword>& keywords, int textHandle, float* value);
// The texts of a list as "'a', 'b'", or "none".
std::string Offered(const ComboListData* list);

// The inputs of the record that a selection needs but lacks, in words; an
// installation height outside what the unit allows is one of them.
std::vector<std::string> MissingInputs(const DlgVar* record);

#endif  // KORRIN_MAINUIWIN_AHUINPUTS_H_
