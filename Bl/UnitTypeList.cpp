// The unit type list of the AHU dialog: one item per AHU family of the
// product database that has at least one member unit able to deliver the
// entered air flows against the entered pressures. Families appear in the
// database's scan order; item values are their positions in the list.
#include <cstring>
#include <string>

#include "Bl/AttributeText.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FamilyMembers.h"
#include "Bl/FixedText.h"
#include "Bl/ListArguments.h"
#include "Bl/Report.h"
#include "Bl/UnitFilter.h"
#include "Bl/UnitRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Bl\\ComboListGetData";
const char kFunction[] = "C_BLDll2::GetComboUnitType";

// Product database attributes read here.
const int kAttributeRecordKind = 1150;  // int32; 2 marks a family record
const int kAttributeModelParameters = 1507;
const int kAttributeDescription = 1550;     // must not name the brand
const int kAttributeLimits = 1658;          // float32 x4: flows l/s, pressures Pa
const int kAttributeFlowDataLimits = 1650;  // 22-byte block, see below

const int32_t kFamilyRecordKind = 2;
const char kAhuClass[] = "AFA";
// Text of the single item of a list without any unit.
const int kTextNoUnit = 10028;
const int kDescriptionWidth = 256;
const int kProductCodeWidth = 32;
// A scan ends once more records than this have been visited.
const int kScanRecordLimit = 1000;

// Byte layout of attribute 1650: three int16 not used here, then the four
// limits as float32 at unaligned offsets.
const int kFlowDataLimitsSize = 22;
const int kFlowDataLimitsOffset = 6;

const char kBrandWord[] = "korrin";

static_assert(sizeof(DlgVar::qmdParamsOriginal) == sizeof(DlgVar::qmdParams),
              "the original model parameters are a copy of the same width");

// True for a family record of the AHU class.
bool IsAhuFamily(int16_t database, PdbRecord* record) {
  int32_t kind = 0;
  int16_t count = 0;
  pdb_get_record_attribute(database, record, kAttributeRecordKind, &count, &kind, sizeof(kind));
  if (count <= 0 || kind != kFamilyRecordKind) return false;
  // Only the class matters here; the key is not asked for.
  char recordClass[kPdbMaxClassLength + 2] = {};
  if (pdb_get_record_id(database, record, recordClass, sizeof(recordClass), nullptr, 0) != 0) {
    return false;
  }
  return std::strcmp(recordClass, kAhuClass) == 0;
}

// Examines the member units of the family record: the first one that
// passes the brand test and the operating-range filter adds the family's
// item. Every member is read, so the record's ID and model parameter fields
// end with the last member examined. True when the family got an item.
bool ListFamilyIfAnyUnitFits(C_BLDll2& library, ComboListData** list, DlgVar* record,
                             PdbRecord* family, const EnteredValues& values) {
  const int16_t database = library.DatabaseHandle;
  char productCode[kProductCodeWidth + 1] = {};
  int16_t codeCount = 0;
  library.GetProductCode(static_cast<uint16_t>(database), family, &codeCount, productCode,
                         kProductCodeWidth);
  CopyFixedText(record->FamilyID, sizeof(record->FamilyID), productCode);
  CopyFixedText(record->FamilyProductKey, sizeof(record->FamilyProductKey), productCode);

  AhuFamilyMembers members;
  const int memberCount = members.Read(library, record);
  // The class as a terminated text; Name leaves ID terminated.
  char recordClass[sizeof(record->ClassID) + 1] = {};
  std::memcpy(recordClass, record->ClassID, strnlen(record->ClassID, sizeof(record->ClassID)));
  bool listed = false;
  for (int i = 0; i < memberCount; ++i) {
    if (!members.Name(i, record->ID)) continue;
    PdbRecord* unit = FindUnitRecord(database, recordClass, record->ID, kSource, kFunction);
    if (unit == nullptr) continue;
    // The unit record is (ClassID, ID): its parameters are read from it
    // directly. The original string is the same attribute: read once,
    // copied over.
    if (ReadRecordTextIntoField(database, unit, kAttributeModelParameters, record->qmdParams,
                                sizeof(record->qmdParams)) > 0) {
      std::memcpy(record->qmdParamsOriginal, record->qmdParams, sizeof(record->qmdParamsOriginal));
    }
    TrimFieldText(record->qmdParams, sizeof(record->qmdParams));
    TrimFieldText(record->qmdParamsOriginal, sizeof(record->qmdParamsOriginal));

    char description[kDescriptionWidth + 1] = {};
    int16_t descriptionCount = 0;
    pdb_get_record_attribute(database, unit, kAttributeDescription, &descriptionCount, description,
                             kDescriptionWidth);
    if (!C_BLDll2::ContainsNoBrandWord(description)) continue;
    if (!UnitFitsEnteredValues(library, unit, values)) continue;

    if (!listed) {
      library.InsertComboListDataItem(list, library.GetComboListDataCount(list) + 1, -1,
                                      productCode, productCode, record->ProductKey,
                                      record->qmdParams);
    }
    listed = true;
  }
  return listed;
}

}  // namespace

bool C_BLDll2::ContainsNoBrandWord(const char* text) {
  if (text == nullptr) return true;
  // The program keeps the "C" locale, where lowering a byte changes only
  // A to Z: the comparison below lowers those alone, in place, without a
  // lowered copy of the text.
  const std::size_t length = strnlen(text, kDescriptionWidth);
  const std::size_t wordLength = sizeof(kBrandWord) - 1;
  for (std::size_t start = 0; start + wordLength <= length; ++start) {
    std::size_t matched = 0;
    while (matched < wordLength) {
      char c = text[start + matched];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kBrandWord[matched]) break;
      ++matched;
    }
    if (matched == wordLength) return false;
  }
  return true;
}

bool C_BLDll2::GetUnitOperatingLimits(int16_t database, PdbRecord* unit, double* minFlow,
                                      double* maxFlow, double* minPressure, double* maxPressure) {
  double limits[4] = {0, 0, 0, 0};  // min flow, max flow, min pressure, max pressure
  bool found = false;
  bool pressuresFound = false;

  float direct[4] = {0, 0, 0, 0};
  int16_t count = 0;
  pdb_get_record_attribute(database, unit, kAttributeLimits, &count, direct, sizeof(direct));
  if (count > 0) {
    for (int i = 0; i < 4; ++i) limits[i] = direct[i];
    found = true;
    pressuresFound = direct[2] != 0 || direct[3] != 0;
  }

  unsigned char block[kFlowDataLimitsSize];
  std::memset(block, 0, sizeof(block));
  count = 0;
  pdb_get_record_attribute(database, unit, kAttributeFlowDataLimits, &count, block, sizeof(block));
  if (count > 0) {
    float fromFlowData[4];
    std::memcpy(fromFlowData, block + kFlowDataLimitsOffset, sizeof(fromFlowData));
    if (!found) {
      for (int i = 0; i < 4; ++i) limits[i] = fromFlowData[i];
      found = true;
    } else if (!pressuresFound) {
      // Flow limits of their own but no pressures: the fan data's pressures.
      limits[2] = fromFlowData[2];
      limits[3] = fromFlowData[3];
    }
  }

  if (minFlow != nullptr) *minFlow = limits[0];
  if (maxFlow != nullptr) *maxFlow = limits[1];
  if (minPressure != nullptr) *minPressure = limits[2];
  if (maxPressure != nullptr) *maxPressure = limits[3];
  return found;
}

int C_BLDll2::GetComboUnitType(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, kFunction)) return -1;
  FreeComboListData(list);
  const EnteredValues values = ReadEnteredValues(record);
  const int16_t database = DatabaseHandle;
  bool anyFamilyListed = false;

  // Without a database there is nothing to scan; the list then offers only
  // the no-unit item, as for a database without AHU families.
  if (database >= 0) {
    pdb_begin_scan(database);
    pdb_rewind_scan(database);
    PdbRecord* current = pdb_first_record(database);
    int visited = 0;
    while (current != nullptr) {
      if (IsAhuFamily(database, current) &&
          ListFamilyIfAnyUnitFits(*this, list, record, current, values)) {
        anyFamilyListed = true;
      }
      PdbRecord* next = pdb_next_record(database, current);
      pdb_free_record(current);
      current = next;
      if (++visited > kScanRecordLimit) {
        if (current != nullptr) {
          pdb_free_record(current);
          // The cap keeps the search short, but a list silently missing
          // families would mislead the user: say that it is cut.
          KORRIN_WARNING(PDebug::FormatOutputString(
                             "Unit type search stopped after %d records of the product "
                             "database; families after them are not listed",
                             visited),
                         kSource, kFunction);
        }
        break;
      }
    }
    pdb_rewind_scan(database);
    pdb_end_scan(database);
  }

  if (!anyFamilyListed) InsertComboListDataItem(list, 1, kTextNoUnit, nullptr);
  return 0;
}
