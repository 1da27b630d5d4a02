/*
 * Keeps a chosen unit family across input changes and judges the record against it. A family is
 * looked up by product code in the unit type list to find its float position, and that position is
 * written back with the option choices in a single library update. AssessSelection then compares
 * the record's family and selected position with the chosen code to pick one of the five states,
 * and words a reason for each state that is not complete. Missing inputs come from MissingInputs;
 * range failures come from the family's operating limits in the database.
 */
#include "MainUIWin/UnitSelection.h"

#include <cmath>
#include <cstdlib>

#include "MainUIWin/AhuInputs.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FamilyCatalog.h"
#include "MainUIWin/FrontEndTexts.h"

namespace {

// strtod of a field's text; an empty or non-numeric field reads as 0.
double FieldNumber(const char (&field)[8]) { return std::strtod(ItemText(field).c_str(), nullptr); }

// Why the family's units cannot deliver the entered values, as sentences
// in the language of library's texts.
std::vector<std::string> WhyNotOffered(C_BLDll* library, const FamilyInfo* family,
                                       const DlgVar* record, const DisplayUnit& flowUnit,
                                       const DisplayUnit& pressureUnit) {
  const auto text = [library](int number) { return FrontEndText(library, number); };
  std::vector<std::string> reasons;
  if (family == nullptr) {
    reasons.push_back(text(kWordNoSuchFamily));
    return reasons;
  }
  // A family without limits cannot be compared with the values, so this single sentence replaces
  // all the others.
  if (!family->hasLimits) {
    reasons.push_back(text(kWordNoOperatingLimits));
    return reasons;
  }
  const auto range = [&text](double low, double high, const DisplayUnit& unit) {
    return FillIn(text(kWordRange), {FormatInUnit(low, unit), FormatInUnit(high, unit)}) + " " +
           unit.label;
  };
  const std::string flowRange = range(family->minFlow, family->maxFlow, flowUnit);
  const std::string pressureRange = range(family->minPressure, family->maxPressure, pressureUnit);
  // The pressure rows count as given when either of their two air fields is typed, but they
  // compare the total field, which is the value the family's pressure limits bound.
  const struct {
    int outside;  // text number of the sentence
    bool given;
    double value;
    bool flow;
  } values[] = {
      {kWordSupplyFlowOutside, record->IEditSupply_LS[0] != 0, FieldNumber(record->IEditSupply_LS),
       true},
      {kWordExtractFlowOutside, record->IEditExtract_LS[0] != 0,
       FieldNumber(record->IEditExtract_LS), true},
      {kWordSupplyPressureOutside,
       record->IEditOutdoorAir_PA[0] != 0 || record->IEditSupplyAir_PA[0] != 0,
       FieldNumber(record->IEditTotal_PA), false},
      {kWordExtractPressureOutside,
       record->IEditExtractAir_PA[0] != 0 || record->IEditExhaustAir_PA[0] != 0,
       FieldNumber(record->IEditTotal2_PA), false},
  };
  for (const auto& v : values) {
    if (!v.given) continue;
    const double low = v.flow ? family->minFlow : family->minPressure;
    const double high = v.flow ? family->maxFlow : family->maxPressure;
    // Both ends are inclusive. For example, with flow limits 0.5 to 3 a supply of 3 passes and a
    // supply of 4 adds the supply sentence with both ranges.
    if (v.value >= low && v.value <= high) continue;
    const DisplayUnit& unit = v.flow ? flowUnit : pressureUnit;
    reasons.push_back(FillIn(text(v.outside), {FormatInUnit(v.value, unit) + " " + unit.label,
                                               v.flow ? flowRange : pressureRange}));
  }
  // Each value lies within its own range, so no single value fails; the sentence says that no one
  // unit covers the flow and pressure together.
  if (reasons.empty()) {
    reasons.push_back(FillIn(text(kWordNoSingleUnitCovers), {flowRange, pressureRange}));
  }
  return reasons;
}

}  // namespace

const char* SelectionStateName(SelectionState state) {
  switch (state) {
    case SelectionState::kComplete:
      return "complete";
    case SelectionState::kIncomplete:
      return "incomplete";
    case SelectionState::kNoUnitChosen:
      return "no unit chosen";
    case SelectionState::kNoUnitFits:
      return "no unit fits";
    case SelectionState::kFamilyNoLongerFits:
      return "family no longer fits";
  }
  return "";
}

bool NoFamilyOffered(const DlgVar* record) {
  for (const ComboListData* item : ListItems(record->UnitTypeList)) {
    // The first item with a product code ends the search; a list with no items at all also gives
    // true.
    if (item->FamilyID[0] != 0) return false;
  }
  return true;
}

float FamilyPosition(const DlgVar* record, const std::string& family) {
  // 0 doubles as "not found", so a list item at position 0 can never be chosen by code.
  if (family.empty()) return 0;
  for (const ComboListData* item : ListItems(record->UnitTypeList)) {
    if (ItemText(item->FamilyID) == family) return item->Value;
  }
  return 0;
}

std::string FamilyAt(const DlgVar* record, float position) {
  for (const ComboListData* item : ListItems(record->UnitTypeList)) {
    // Positions are floats, so they match within 0.0001 instead of exactly.
    if (std::fabs(item->Value - position) < 0.0001) return ItemText(item->FamilyID);
  }
  return "";
}

OptionValues TakeOptions(const DlgVar* record) {
  return {record->VSelectedPreHeater, record->VSelectedAfterHeater,
          record->VSelectedInspectionSide, record->VSelectedSilencer};
}

void PutOptions(DlgVar* record, const OptionValues& values) {
  record->VSelectedPreHeater = values.preHeater;
  record->VSelectedAfterHeater = values.afterHeater;
  record->VSelectedInspectionSide = values.inspectionSide;
  record->VSelectedSilencer = values.silencer;
}

void SelectUnitTypeAt(C_BLDll* library, DlgVar* record, float position,
                      const OptionValues& options) {
  record->VSelectedUnitType = position;
  // The options go in before the single update, so the rebuilt option lists start from these
  // choices.
  PutOptions(record, options);
  library->DlgVar_UpdateVar(record, false, false, false, true);
}

bool SelectFamily(C_BLDll* library, DlgVar* record, const std::string& family,
                  const OptionValues& options) {
  const float position = FamilyPosition(record, family);
  // Nothing is written when the family is missing, which keeps the record as it was.
  if (position == 0) return false;
  SelectUnitTypeAt(library, record, position, options);
  return true;
}

AhuSelection AssessSelection(C_BLDll* library, const DlgVar* record, const std::string& family,
                             const DisplayUnit& flowUnit, const DisplayUnit& pressureUnit) {
  AhuSelection selection;
  selection.family = family;
  const bool offered = FamilyPosition(record, family) != 0;
  // All three must agree: the family is still listed, the record shows it, and the selected
  // position still names it after the list was rebuilt.
  if (!family.empty() && offered && ItemText(record->FamilyID) == family &&
      FamilyAt(record, record->VSelectedUnitType) == family) {
    selection.reasons = MissingInputs(library, record);
    selection.state =
        selection.reasons.empty() ? SelectionState::kComplete : SelectionState::kIncomplete;
  } else if (NoFamilyOffered(record)) {
    selection.state = SelectionState::kNoUnitFits;
    selection.reasons.push_back(FrontEndText(library, kWordNoUnitDelivers));
  } else if (family.empty()) {
    selection.state = SelectionState::kNoUnitChosen;
    selection.reasons.push_back(FrontEndText(library, kWordChooseAUnitType));
  } else {
    selection.state = SelectionState::kFamilyNoLongerFits;
    // The families are read from the open database; FindFamily may give null, and WhyNotOffered
    // turns that into its own sentence.
    const std::vector<FamilyInfo> families = ListFamilies(library->GetDatabaseHandle());
    selection.reasons =
        WhyNotOffered(library, FindFamily(families, family), record, flowUnit, pressureUnit);
  }
  return selection;
}
