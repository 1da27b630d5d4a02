// Every unit type the list offers for the entered duty, side by side
// ("Korrin ahu --compare"). Each one is selected exactly as "--unit" selects
// it, on a copy of the record: the unit type chosen and one update with the
// lists rebuilt (SelectFamily), then its identity and results read as the
// command shows them (AhuToJson). The record the command keeps, and so what
// the user has stored, is not touched, and nothing is saved.
#ifndef KORRIN_MAINUIWIN_AHUCOMPARISON_H_
#define KORRIN_MAINUIWIN_AHUCOMPARISON_H_

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "MainUIWin/AhuInputs.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/UnitSelection.h"
#include "korrin/C_BLDll.h"

// The orders of the table: quietest first (the A-weighted sound to the
// surroundings, then at supply and extract), lowest fan speed first (by the
// control voltage, which every fan type has, of the higher side), smallest
// connection first.
enum class ComparisonOrder { kSound, kFanSpeed, kSize };

// "sound", "fan-speed" or "size" (the --sort keywords); false for another.
bool ParseComparisonOrder(const std::string& word, ComparisonOrder* order);
const char* ComparisonOrderName(ComparisonOrder order);

// One unit type of the comparison: the command's JSON view of the record
// with that unit type selected.
struct ComparisonRow {
  std::string unitType;  // the family's product code
  nlohmann::json view;
};

// A unit type the comparison leaves out, and why (in words).
struct LeftOutUnitType {
  std::string unitType;
  std::string reason;
};

struct Comparison {
  std::vector<ComparisonRow> rows;
  std::vector<LeftOutUnitType> leftOut;
};

// Selects every family of record's unit type list on a copy of record, with
// options as the choices of the option lists. choices are the option lists'
// choices the user made now (their "refresh" entries): a family whose lists
// do not offer one of them is left out rather than shown with another
// option. False with *error (a refusal) when a choice names no option at
// all. units and settings word the views as the command's.
bool CompareUnitTypes(C_BLDll* library, const DlgVar& record, const OptionValues& options,
                      const Arguments& args, const std::vector<ListChoice>& choices,
                      const AhuUnits& units, const FrontEndSettings& settings,
                      Comparison* comparison, std::string* error);

// Reads --compare and --sort: false with *error (a usage error) for a sort
// key it does not know, --sort without --compare, and --compare with an
// option that acts on one selected unit (--unit, the diagrams, the export
// files).
bool ParseComparisonRequest(const Arguments& args, ComparisonOrder* order, std::string* error);

// The comparison as the command runs it on its record (opened, with the
// inputs applied): the ductwork choices made, every unit type selected,
// sorted and shown as text or JSON. Exit code 1 (after saying why) when no
// unit type fits or the output did not reach the user. Saves nothing.
int RunAhuComparison(C_BLDll* library, DlgVar* record, const Arguments& args,
                     const OptionValues& options, const std::vector<ListChoice>& choices,
                     const AhuUnits& units, const FrontEndSettings& settings,
                     ComparisonOrder order, const char* prefix);

// Orders the rows; rows that lack the key (no operating point) go last,
// and equal keys keep the list's order.
void SortComparison(ComparisonOrder order, std::vector<ComparisonRow>* rows);

#endif  // KORRIN_MAINUIWIN_AHUCOMPARISON_H_
