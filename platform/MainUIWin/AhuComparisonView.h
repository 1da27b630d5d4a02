// The comparison of the unit types that fit (AhuComparison.h) as a table
// for a terminal and as JSON for scripts and the page (docs/ahu-json.md).
// Every value comes from the rows' own views, so the table, the JSON and
// "Korrin ahu --unit X" always agree.
#ifndef KORRIN_MAINUIWIN_AHUCOMPARISONVIEW_H_
#define KORRIN_MAINUIWIN_AHUCOMPARISONVIEW_H_

#include <nlohmann/json.hpp>

#include "MainUIWin/AhuComparison.h"
#include "MainUIWin/AhuView.h"

// The title and the entered inputs (of inputs, a view of the record the
// comparison started from), then one line per unit type: unit type and
// unit, fan speed or voltage per side and whether each side is in range,
// the pressure demand per side, the A-weighted sound at supply, extract and
// the surroundings, the connection size and the accessories.
void PrintComparison(const AhuView& inputs, const Comparison& comparison,
                     ComparisonOrder order);

// {"sort", "inputs", "displayUnits", "units": [{"identity", "selection",
// "operatingPoint", "connections", "sound", "accessories",
// "builtInDeclined", "chosenMissing"}], "leftOut": [{"unitType",
// "reason"}]}.
nlohmann::json ComparisonToJson(const AhuView& inputs, const Comparison& comparison,
                                ComparisonOrder order);

#endif  // KORRIN_MAINUIWIN_AHUCOMPARISONVIEW_H_
