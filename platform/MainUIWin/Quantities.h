// The units a person may enter and read flows and pressures in, and the
// checked reading of the numbers typed on the command line. The library
// always works in l/s and Pa; these convert at the edge.
#ifndef KORRIN_MAINUIWIN_QUANTITIES_H_
#define KORRIN_MAINUIWIN_QUANTITIES_H_

#include <string>
#include <vector>

struct DisplayUnit {
  const char* keyword;  // the stored and documented name ("m3/h")
  const char* label;    // as shown ("m³/h")
  double base;          // one of this unit in the library's unit (l/s or Pa)
  int decimals;         // decimals shown, and kept in JSON
};

// l/s, m3/h, cfm; the first is the default.
const std::vector<DisplayUnit>& FlowUnits();
// Pa, inwg; the first is the default.
const std::vector<DisplayUnit>& PressureUnits();
// The unit a name means (its keyword or label, without regard to case, or a
// common spelling such as "m³/h", "in. wg."), or null.
const DisplayUnit* FindUnit(const std::vector<DisplayUnit>& units, const std::string& name);
// The units named keyword, or the default unit when there is none.
const DisplayUnit& UnitOrDefault(const std::vector<DisplayUnit>& units, const std::string& keyword);

// The largest magnitude an input may have in the library's unit: its edit
// field holds 7 characters, and results print the value in full.
const double kLargestInput = 999999.0;

// Reads a plain decimal number ("150", "-2.5", "1e3"): no hexadecimal, no
// infinity or NaN, no blanks. False with *problem for anything else.
bool ReadPlainNumber(const std::string& text, double* value, std::string* problem);

// value as the text of a 7-character edit field, with as many significant
// digits as fit (plain notation; |value| <= kLargestInput).
std::string EditFieldText(double value);

// value (in the library's unit) in unit, with the unit's decimals.
std::string FormatInUnit(double value, const DisplayUnit& unit);
// value (in the library's unit) in unit, rounded to the unit's decimals.
double RoundedInUnit(double value, const DisplayUnit& unit);

// value rounded to decimals exactly as printf's "%.*f" shows it: the
// rounding of every text the program and the library print, halves
// included (246.605 is held as 246.60499... and shows as 246.60; 2.5 shows
// as 2). JSON numbers go through it so that they say what the text says.
double RoundedAsPrinted(double value, int decimals);

#endif  // KORRIN_MAINUIWIN_QUANTITIES_H_
