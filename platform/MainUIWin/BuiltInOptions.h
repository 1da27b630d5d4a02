// The options of the selected air handling unit measured against the
// user's choices. The library takes the first unit of the family whose
// options the choices accept, it does not look at the ceiling mounting
// plate at all, and when no unit is accepted it keeps the last one it
// examined. So the unit shown may have a heater, the silencer or the plate
// built in although the user declined it, or lack a heater, the silencer,
// the inspection side or the plate the user chose. The library writes the
// choices into the model parameters all the same: a declined option as
// absent (and it still ticks a built-in plate), a chosen one as present,
// also on a unit that does not have it. The front-ends say either in one
// line, show the plate as the model parameters carry it but never ticked on
// a unit without it, and never declined and ticked at once.
#ifndef KORRIN_MAINUIWIN_BUILTINOPTIONS_H_
#define KORRIN_MAINUIWIN_BUILTINOPTIONS_H_

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// A chosen option that the unit does not have.
struct MissingOption {
  std::string name;        // in words ("water pre-heater")
  bool inModelParameters;  // the model parameters carry it as present
};

struct BuiltInOptions {
  // The declined options the unit has built in, in words ("ceiling
  // mounting plate"), in the order of the dialog's lists.
  std::vector<std::string> declined;
  // The chosen options the unit does not have, in the same order.
  std::vector<MissingOption> missing;
  // The unit has the ceiling mounting plate built in.
  bool plate = false;
  // The plate is built in and the user declined it.
  bool plateDeclined = false;
};

// Reads the unit's options (its model parameters as the product database
// gives them) against the record's choices and its current model
// parameters. A record without a unit, or a unit the database does not
// describe, gives none.
BuiltInOptions FindBuiltInOptions(C_BLDll* library, const DlgVar* record);

// "KORRIN 420 QV R K has the ceiling mounting plate built in, although it
// was declined", or "" when nothing declined is built in.
std::string BuiltInOptionsSentence(const DlgVar* record, const BuiltInOptions& options);

// "KORRIN 415 QV L has no water pre-heater, although it was chosen; no unit
// of KORRIN 415 QV has all the chosen options, so the last one examined is
// shown; the model parameters carry it all the same", or "" when the unit
// has every chosen option.
std::string MissingOptionsSentence(const DlgVar* record, const BuiltInOptions& options);

#endif  // KORRIN_MAINUIWIN_BUILTINOPTIONS_H_
