// The air flows and pressures entered in the air handling unit dialog, and
// the test whether a unit's operating limits admit them. The unit type list
// and the option lists filter with the same rule.
#ifndef KORRIN_BL_UNITFILTER_H_
#define KORRIN_BL_UNITFILTER_H_

#include "Bl/C_BLDll2.h"

struct EnteredValues {
  bool supplySideGiven = false;   // outdoor- or supply-side pressure entered
  double supplyTotal = 0;         // supply-side total pressure, Pa
  bool extractSideGiven = false;  // extract- or exhaust-side pressure entered
  double extractTotal = 0;        // extract-side total pressure, Pa
  bool supplyFlowGiven = false;
  double supplyFlow = 0;          // l/s
  bool extractFlowGiven = false;
  double extractFlow = 0;         // l/s

  bool AnyGiven() const {
    return supplySideGiven || extractSideGiven || supplyFlowGiven || extractFlowGiven;
  }
};

// The values of the record's edit fields. Numbers are read with the standard
// text-to-double conversion (a text that does not start with a number is 0).
EnteredValues ReadEnteredValues(const DlgVar* record);

// True when the unit's limits admit the values: a unit without limits fits
// only when no value is given; ranges include both ends; both sides are
// tested against the same limits.
bool UnitFitsEnteredValues(C_BLDll2& library, PdbRecord* unit, const EnteredValues& values);

#endif  // KORRIN_BL_UNITFILTER_H_
