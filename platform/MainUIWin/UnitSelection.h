// The unit family a person chose, kept by its product code. The library's
// unit type is a position in a list that the inputs filter, so the same
// position names another family after new inputs; the front-end selects the
// chosen family again by its position in the rebuilt list, and says so
// plainly when the list no longer offers it or offers nothing.
#ifndef KORRIN_MAINUIWIN_UNITSELECTION_H_
#define KORRIN_MAINUIWIN_UNITSELECTION_H_

#include <string>
#include <vector>

#include "MainUIWin/Quantities.h"
#include "korrin/C_BLDll.h"

enum class SelectionState {
  kComplete,            // a unit is selected and every input it needs is given
  kIncomplete,          // a unit is selected; inputs are missing or out of range
  kNoUnitChosen,        // no family was chosen yet
  kNoUnitFits,          // no family fits the inputs
  kFamilyNoLongerFits,  // the chosen family is not offered for the inputs
};

// "complete", "incomplete", "no unit chosen", "no unit fits",
// "family no longer fits".
const char* SelectionStateName(SelectionState state);

struct AhuSelection {
  SelectionState state = SelectionState::kNoUnitChosen;
  std::string family;                // the chosen family's product code
  std::vector<std::string> reasons;  // sentences saying why it is not complete

  // True when the record shows a unit the user selected: only then are its
  // identity and results shown.
  bool UnitSelected() const {
    return state == SelectionState::kComplete || state == SelectionState::kIncomplete;
  }
};

// True when the unit type list offers no family (the library's single
// "No unit found!" item, or nothing).
bool NoFamilyOffered(const DlgVar* record);

// The position of the family in the record's unit type list, or 0.
float FamilyPosition(const DlgVar* record, const std::string& family);

// The product code of the unit type list's item at position, or "".
std::string FamilyAt(const DlgVar* record, float position);

// The choices of the four option lists that follow the unit family.
struct OptionValues {
  float preHeater, afterHeater, inspectionSide, silencer;
};
OptionValues TakeOptions(const DlgVar* record);
void PutOptions(DlgVar* record, const OptionValues& values);

// Chooses the unit type at position of the unit type list, with options as
// the choices for its option lists, and updates the record once with the
// lists rebuilt, as the dialog does when the unit type is chosen: the unit,
// its option lists, identity and results follow the family. An option the
// family's lists do not offer moves to the list's first item.
void SelectUnitTypeAt(C_BLDll* library, DlgVar* record, float position,
                      const OptionValues& options);

// The same for family, found by its position in the record's current
// list. False (record unchanged) when the list does not offer it.
bool SelectFamily(C_BLDll* library, DlgVar* record, const std::string& family,
                  const OptionValues& options);

// The state of the record after the updates, for the chosen family.
// flowUnit and pressureUnit word the reasons.
AhuSelection AssessSelection(C_BLDll* library, const DlgVar* record, const std::string& family,
                             const DisplayUnit& flowUnit, const DisplayUnit& pressureUnit);

#endif  // KORRIN_MAINUIWIN_UNITSELECTION_H_
