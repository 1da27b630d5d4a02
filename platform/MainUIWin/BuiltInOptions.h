// The options built into the selected air handling unit that the user
// declined. The library takes the first unit of the family whose options
// the choices accept, it does not look at the ceiling mounting plate at
// all, and when no unit is accepted it keeps the last one it examined; so
// the unit shown may have a heater, the silencer or the plate built in
// although the user declined it. The library then writes the declined
// option into the model parameters as absent, and still ticks a built-in
// plate. The front-ends say so in one line and show the plate as the model
// parameters carry it, never declined and ticked at once.
#ifndef KORRIN_MAINUIWIN_BUILTINOPTIONS_H_
#define KORRIN_MAINUIWIN_BUILTINOPTIONS_H_

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

struct BuiltInOptions {
  // The declined options the unit has built in, in words ("ceiling
  // mounting plate"), in the order of the dialog's lists.
  std::vector<std::string> declined;
  // The unit has the ceiling mounting plate built in.
  bool plate = false;
  // The plate is built in and the user declined it.
  bool plateDeclined = false;
};

// Reads the unit's options (its model parameters as the product database
// gives them) against the record's choices. A record without a unit, or a
// unit the database does not describe, gives none.
BuiltInOptions FindBuiltInOptions(C_BLDll* library, const DlgVar* record);

// "KORRIN 420 QV R K has the ceiling mounting plate built in, although it
// was declined", or "" when nothing declined is built in.
std::string BuiltInOptionsSentence(const DlgVar* record, const BuiltInOptions& options);

#endif  // KORRIN_MAINUIWIN_BUILTINOPTIONS_H_
