// The identity of the chosen air handling unit (slots 19 to 25): the family
// chosen in the unit type list and the options chosen in the option lists
// become ClassID, FamilyID, FamilyProductKey, ProductKey, ID, the model
// parameter string and the two note texts of the record.
#include <cstring>
#include <string>

#include "Bl/AttributeText.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FamilyMembers.h"
#include "Bl/FixedText.h"
#include "Bl/OptionCodes.h"
#include "Bl/Report.h"
#include "Bl/UnitRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Bl\\ComboListGetData";
const char kNullRecord[] = "dlgVar == NULL";

const char kAhuClass[] = "AFA";
const int kAttributeNote = 1502;
const int kAttributeModelParameters = 1507;
const int kTextFieldWidth = 512;  // qmdParams and the notes

// The option parameters of a member unit; absent ones are -1 (TYP the byte
// 255). Value 1 means built in, 2 optional, 0 not available.
struct MemberOptions {
  double electricPreHeater = -1;
  double waterPreHeater = -1;
  double electricAfterHeater = -1;
  double waterAfterHeater = -1;
  double silencer = -1;
  char inspectionSide = static_cast<char>(255);
};

MemberOptions ReadMemberOptions(C_BLDll2& library, const std::string& params) {
  MemberOptions options;
  const char* text = params.c_str();
  library.GetQModelDoubleParam(text, "EPH", &options.electricPreHeater);
  library.GetQModelDoubleParam(text, "WPH", &options.waterPreHeater);
  library.GetQModelDoubleParam(text, "EAH", &options.electricAfterHeater);
  library.GetQModelDoubleParam(text, "WAH", &options.waterAfterHeater);
  library.GetQModelDoubleParam(text, "SIL", &options.silencer);
  library.GetQModelCharParam(text, "TYP", &options.inspectionSide);
  return options;
}

// A heater choice against the electric and water parameters of the unit:
// the no-heater choice rejects a built-in heater of either kind.
bool HeaterFits(float choice, double electric, double water) {
  if (choice == kElectricHeater) return electric > 0;
  if (choice == kWaterHeater) return water > 0;
  if (choice == kNoHeater) return electric != 1 && water != 1;
  return true;
}

bool SilencerFits(float choice, double silencer) {
  if (choice == kWithSilencer) return silencer > 0;
  if (choice == kWithoutSilencer) return silencer != 1;
  return true;
}

bool InspectionSideFits(float choice, char side) {
  if (choice == kInspectionLeft) return side == 'L';
  if (choice == kInspectionRight) return side == 'R';
  return true;
}

// True when the member's options suit every choice of the record. A choice
// that is none of the option codes (0 before the lists exist) places no
// condition.
bool MemberFitsChoices(const DlgVar* record, const MemberOptions& options) {
  return HeaterFits(record->VSelectedPreHeater, options.electricPreHeater,
                    options.waterPreHeater) &&
         HeaterFits(record->VSelectedAfterHeater, options.electricAfterHeater,
                    options.waterAfterHeater) &&
         SilencerFits(record->VSelectedSilencer, options.silencer) &&
         InspectionSideFits(record->VSelectedInspectionSide, options.inspectionSide);
}

// Which text of the chosen unit type item a slot copies.
enum class ItemText { kFamilyID, kProductKey };

// Copies the text of the unit type item that VSelectedUnitType chooses into
// the 32-byte destination field. False, destination unchanged, when there is
// no list, no such item, or the choice lies beyond the list.
bool CopyChosenUnitTypeText(C_BLDll2& library, DlgVar* record, ItemText which, char* destination,
                            std::size_t width) {
  ComboListData* list = record->UnitTypeList;
  const int count = library.GetComboListDataCount(&list);
  if (list == nullptr || count == 0) return false;
  const float chosen = record->VSelectedUnitType;
  if (chosen > count) return false;
  const ComboListData* item = library.FindComboListDataItem(&list, chosen);
  if (item == nullptr) return false;
  const char* text = which == ItemText::kFamilyID ? item->FamilyID : item->ProductKey;
  CopyFixedText(destination, width, text);
  return true;
}

// Attribute 1502 of (recordClass, key) into a note field; an absent note
// clears the field.
void ReadNote(int16_t database, const std::string& recordClass, const std::string& key,
              char* note) {
  ReadTextOrClear(database, recordClass, key, kAttributeNote, note, kTextFieldWidth);
}

// ClassID names the AHU records; reported under function for a null record.
bool SetAhuClass(DlgVar* record, const char* function) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, function);
    return false;
  }
  CopyFixedText(record->ClassID, kAhuClass);
  return true;
}

}  // namespace

bool C_BLDll2::GetToDlgVarDeviceAttributes(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, "C_BLDll2::GetToDlgVarDeviceAttributes");
    return false;
  }
  // Through the virtual table, so a derived object's versions take part.
  GetToDlgVarClassID(record);
  GetToDlgVarFamilyProductKey(record);
  GetToDlgVarFamilyID(record);
  GetToDlgVarID(record);

  const std::string recordClass = FixedFieldText(record->ClassID, sizeof(record->ClassID));
  ReadNote(DatabaseHandle, recordClass,
           FixedFieldText(record->FamilyProductKey, sizeof(record->FamilyProductKey)),
           record->familyNote);
  ReadNote(DatabaseHandle, recordClass,
           FixedFieldText(record->ProductKey, sizeof(record->ProductKey)), record->deviceNote);
  return true;
}

bool C_BLDll2::GetToDlgVarClassID(DlgVar* record) {
  return SetAhuClass(record, "C_BLDll2::GetToDlgVarClassID");
}

bool C_BLDll2::GetToDlgVarClassID2(DlgVar* record) {
  return SetAhuClass(record, "C_BLDll2::GetToDlgVarClassID2");
}

bool C_BLDll2::GetToDlgVarFamilyProductKey(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, "C_BLDll2::GetToDlgVarFamilyProductKey");
    return false;
  }
  return CopyChosenUnitTypeText(*this, record, ItemText::kFamilyID, record->FamilyProductKey,
                                sizeof(record->FamilyProductKey));
}

bool C_BLDll2::GetToDlgVarProductKey(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, "C_BLDll2::GetToDlgVarProductKey");
    return false;
  }
  return CopyChosenUnitTypeText(*this, record, ItemText::kProductKey, record->ProductKey,
                                sizeof(record->ProductKey));
}

bool C_BLDll2::GetToDlgVarFamilyID(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, "C_BLDll2::GetToDlgVarFamilyID");
    return false;
  }
  return CopyChosenUnitTypeText(*this, record, ItemText::kFamilyID, record->FamilyID,
                                sizeof(record->FamilyID));
}

bool C_BLDll2::GetToDlgVarID(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(kNullRecord, kSource, "C_BLDll2::GetToDlgVarID");
    return false;
  }
  AhuFamilyMembers members;
  const int count = members.Read(*this, record);
  const std::string recordClass = FixedFieldText(record->ClassID);
  for (int i = 0; i < count; ++i) {
    if (!members.Name(i, record->ID)) continue;
    const std::string id = FixedFieldText(record->ID, sizeof(record->ID));
    // The unit record is looked up only to know that it exists.
    if (FindUnitRecord(DatabaseHandle, recordClass, id, kSource, "C_BLDll2::GetToDlgVarID") ==
        nullptr) {
      continue;
    }
    if (ReadTextIntoField(DatabaseHandle, recordClass, id, kAttributeModelParameters,
                          record->qmdParams, sizeof(record->qmdParams)) <= 0) {
      continue;
    }
    const MemberOptions options =
        ReadMemberOptions(*this, FixedFieldText(record->qmdParams, sizeof(record->qmdParams)));
    // The first unit that suits the chosen options is the one; ID and
    // qmdParams now describe it.
    if (MemberFitsChoices(record, options)) return true;
  }
  // No member suits the options: ID and qmdParams hold the last member
  // examined.
  return false;
}
