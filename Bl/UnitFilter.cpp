// The operating-range filter of the AHU selection: what the designer entered
// and whether a unit's limits admit it.
#include "Bl/UnitFilter.h"

#include <cstdlib>
#include <string>

#include "Bl/FixedText.h"

namespace {

// The standard text-to-double conversion: the leading number of the text,
// 0 when it does not start with one.
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

bool Within(double low, double value, double high) { return low <= value && value <= high; }

}  // namespace

EnteredValues ReadEnteredValues(const DlgVar* record) {
  EnteredValues values;
  if (record == nullptr) return values;
  // The totals are taken as the dialog wrote them; the part pressures only
  // tell whether a side was given at all.
  values.supplySideGiven = !FixedFieldText(record->IEditOutdoorAir_PA).empty() ||
                           !FixedFieldText(record->IEditSupplyAir_PA).empty();
  if (values.supplySideGiven) values.supplyTotal = NumberOf(FixedFieldText(record->IEditTotal_PA));
  values.extractSideGiven = !FixedFieldText(record->IEditExtractAir_PA).empty() ||
                            !FixedFieldText(record->IEditExhaustAir_PA).empty();
  if (values.extractSideGiven)
    values.extractTotal = NumberOf(FixedFieldText(record->IEditTotal2_PA));

  const std::string supply = FixedFieldText(record->IEditSupply_LS);
  values.supplyFlowGiven = !supply.empty();
  if (values.supplyFlowGiven) values.supplyFlow = NumberOf(supply);
  const std::string extract = FixedFieldText(record->IEditExtract_LS);
  values.extractFlowGiven = !extract.empty();
  if (values.extractFlowGiven) values.extractFlow = NumberOf(extract);
  return values;
}

bool UnitFitsEnteredValues(C_BLDll2& library, PdbRecord* unit, const EnteredValues& values) {
  double minFlow = 0, maxFlow = 0, minPressure = 0, maxPressure = 0;
  if (!library.GetUnitOperatingLimits(library.DatabaseHandle, unit, &minFlow, &maxFlow,
                                      &minPressure, &maxPressure)) {
    // Nothing is known about the unit: it suits only an empty request.
    return !values.AnyGiven();
  }
  // Supply and extract fans of one unit share the same limits.
  if (values.supplySideGiven && !Within(minPressure, values.supplyTotal, maxPressure)) return false;
  if (values.extractSideGiven && !Within(minPressure, values.extractTotal, maxPressure)) {
    return false;
  }
  if (values.supplyFlowGiven && !Within(minFlow, values.supplyFlow, maxFlow)) return false;
  if (values.extractFlowGiven && !Within(minFlow, values.extractFlow, maxFlow)) return false;
  return true;
}
