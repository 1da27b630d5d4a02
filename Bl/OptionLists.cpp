// The option lists of the air handling unit dialog: pre-heater, after-heater,
// inspection side and silencer. The heater and silencer lists offer only what
// some member unit of the chosen family can have, within the entered flows
// and pressures; each is narrowed by the choices of the lists before it
// (pre-heater, then after-heater, then silencer).
//
// The option parameters of a member come from its model parameter string:
// 0 not available, 1 built in, 2 optional; an absent parameter counts as 0.
#include <cstdint>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FamilyMembers.h"
#include "Bl/FixedText.h"
#include "Bl/ListArguments.h"
#include "Bl/OptionCodes.h"
#include "Bl/Report.h"
#include "Bl/UnitFilter.h"
#include "Bl/UnitRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Bl\\ComboListGetData";

const int kAttributeModelParameters = 1507;
const int kModelParametersWidth = 512;

// Parameter values.
const int kNotAvailable = 0;
const int kBuiltIn = 1;
const int kOptional = 2;

bool IsNoneOrOptional(int value) { return value == kNotAvailable || value == kOptional; }
bool IsBuiltInOrOptional(int value) { return value == kBuiltIn || value == kOptional; }

// False when a unit with these electric and water heater parameters cannot
// have the chosen heater: electric or water chosen but not available, or no
// heater chosen while one is built in. Any other choice fits every unit.
bool FitsHeaterChoice(float choice, int electric, int water) {
  if (choice == kElectricHeater) return electric != kNotAvailable;
  if (choice == kWaterHeater) return water != kNotAvailable;
  if (choice == kNoHeater) return electric != kBuiltIn && water != kBuiltIn;
  return true;
}

// Reads one option parameter of a model parameter string; 0 when absent.
int OptionParameter(C_BLDll2& library, const char* params, const char* key) {
  int value = kNotAvailable;
  library.GetQModelIntParam(params, key, &value);
  return value;
}

// Adds the item of an option code (short form, the code's text from the
// text database) when the code is offered.
void AddOption(C_BLDll2& library, ComboListData** list, bool offered, int code) {
  if (offered) library.InsertComboListDataItem(list, code, code, nullptr);
}

// Walks the members of the record's family that exist in the database and
// admit the entered values, and hands each one's model parameter string to
// examine. As it goes, the record's ID and qmdParams are set to the member
// being looked at, so they end with the last member examined. The member
// reader is released before this returns.
template <typename Examine>
void ExamineQualifyingMembers(C_BLDll2& library, DlgVar* record, const char* function,
                              Examine examine) {
  const EnteredValues values = ReadEnteredValues(record);
  AhuFamilyMembers members;
  const int count = members.Read(library, record);
  const std::string recordClass = FixedFieldText(record->ClassID, sizeof(record->ClassID));
  for (int i = 0; i < count; ++i) {
    if (!members.Name(i, record->ID)) continue;
    const std::string id = FixedFieldText(record->ID, sizeof(record->ID));
    PdbRecord* unit = FindUnitRecord(library.DatabaseHandle, recordClass, id, kSource, function);
    if (unit == nullptr) continue;
    if (!UnitFitsEnteredValues(library, unit, values)) continue;
    // A string as wide as the field is kept whole in the field; the rule
    // reads the terminated copy. A member without a string has no options.
    char params[kModelParametersWidth + 1];
    std::memset(params, 0, sizeof(params));
    int16_t found = 0;
    pdb_read_attribute(library.DatabaseHandle, recordClass.c_str(), id.c_str(),
                       kAttributeModelParameters, &found, params, kModelParametersWidth);
    if (found <= 0) params[0] = '\0';
    CopyFixedText(record->qmdParams, sizeof(record->qmdParams), params);
    examine(params);
  }
}

// The record's choice after its list was rebuilt: kept when an item has it,
// else the first item's value; kept as well when the list is empty.
float CorrectedChoice(C_BLDll2& library, ComboListData** list, float choice) {
  if (library.FindComboListDataItem(list, choice) != nullptr) return choice;
  const ComboListData* first = library.GetComboListDataItem(list, 1);
  return first != nullptr ? first->Value : choice;
}

}  // namespace

int C_BLDll2::GetComboPreHeater(ComboListData** list, DlgVar* record) {
  const char* function = "C_BLDll2::GetComboPreHeater";
  if (!ListArgumentsGiven(list, record, function)) return -1;
  FreeComboListData(list);
  // The pre-heater list is the first one built after a family was chosen:
  // bring the record's family identity up to date first.
  GetToDlgVarClassID(record);
  GetToDlgVarFamilyProductKey(record);
  GetToDlgVarFamilyID(record);

  bool noHeaterPossible = false;
  bool electricPossible = false;
  bool waterPossible = false;
  ExamineQualifyingMembers(*this, record, function, [&](const char* params) {
    const int electric = OptionParameter(*this, params, "EPH");
    const int water = OptionParameter(*this, params, "WPH");
    if (IsNoneOrOptional(electric) && IsNoneOrOptional(water)) noHeaterPossible = true;
    if (IsBuiltInOrOptional(electric)) electricPossible = true;
    if (IsBuiltInOrOptional(water)) waterPossible = true;
  });
  AddOption(*this, list, noHeaterPossible, kNoHeater);
  AddOption(*this, list, electricPossible, kElectricHeater);
  AddOption(*this, list, waterPossible, kWaterHeater);
  record->VSelectedPreHeater = CorrectedChoice(*this, list, record->VSelectedPreHeater);
  return 0;
}

int C_BLDll2::GetComboAfterHeater(ComboListData** list, DlgVar* record) {
  const char* function = "C_BLDll2::GetComboAfterHeater";
  if (!ListArgumentsGiven(list, record, function)) return -1;
  FreeComboListData(list);

  const float preHeater = record->VSelectedPreHeater;
  bool noHeaterPossible = false;
  // Sums of the parameters: a unit may offer an after-heater (2) or have one
  // (1). Wide enough that no number of members can make them overflow.
  int64_t electricSum = 0;
  int64_t waterSum = 0;
  ExamineQualifyingMembers(*this, record, function, [&](const char* params) {
    if (!FitsHeaterChoice(preHeater, OptionParameter(*this, params, "EPH"),
                          OptionParameter(*this, params, "WPH"))) {
      return;
    }
    const int electric = OptionParameter(*this, params, "EAH");
    const int water = OptionParameter(*this, params, "WAH");
    electricSum += electric;
    waterSum += water;
    if (IsNoneOrOptional(electric) && IsNoneOrOptional(water)) noHeaterPossible = true;
  });
  AddOption(*this, list, noHeaterPossible, kNoHeater);
  AddOption(*this, list, electricSum > 0, kElectricHeater);
  AddOption(*this, list, waterSum > 0, kWaterHeater);
  record->VSelectedAfterHeater = CorrectedChoice(*this, list, record->VSelectedAfterHeater);
  return 0;
}

int C_BLDll2::GetComboInspectionSide(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboInspectionSide")) return -1;
  FreeComboListData(list);
  // Both sides are offered for every family; without a family there is
  // nothing to choose.
  if (record->FamilyID[0] != '\0') {
    InsertComboListDataItem(list, kInspectionLeft, kInspectionLeft, nullptr);
    InsertComboListDataItem(list, kInspectionRight, kInspectionRight, nullptr);
  }
  return 0;
}

int C_BLDll2::GetComboSilencer(ComboListData** list, DlgVar* record) {
  const char* function = "C_BLDll2::GetComboSilencer";
  if (!ListArgumentsGiven(list, record, function)) return -1;
  FreeComboListData(list);

  const float preHeater = record->VSelectedPreHeater;
  const float afterHeater = record->VSelectedAfterHeater;
  bool withoutPossible = false;
  bool withPossible = false;
  ExamineQualifyingMembers(*this, record, function, [&](const char* params) {
    if (!FitsHeaterChoice(preHeater, OptionParameter(*this, params, "EPH"),
                          OptionParameter(*this, params, "WPH")) ||
        !FitsHeaterChoice(afterHeater, OptionParameter(*this, params, "EAH"),
                          OptionParameter(*this, params, "WAH"))) {
      return;
    }
    // A ceiling mounting plate built in leaves no room for a silencer.
    if (OptionParameter(*this, params, "KAT") == kBuiltIn) {
      withoutPossible = true;
      return;
    }
    const int silencer = OptionParameter(*this, params, "SIL");
    if (IsNoneOrOptional(silencer)) withoutPossible = true;
    if (silencer != kNotAvailable) withPossible = true;
  });
  AddOption(*this, list, withoutPossible, kWithoutSilencer);
  AddOption(*this, list, withPossible, kWithSilencer);
  record->VSelectedSilencer = CorrectedChoice(*this, list, record->VSelectedSilencer);
  return 0;
}
