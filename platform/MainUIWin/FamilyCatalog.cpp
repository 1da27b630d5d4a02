/*
 * Reads the family records of a product database into FamilyInfo entries. ListFamilies walks every
 * record and keeps those whose kind attribute equals the family kind. ReadFamily then fills in the
 * code, note and member count, and widens the family's flow and pressure range with each member
 * unit's limits from UnitLimits. A database handle below zero gives an empty list.
 */
#include "MainUIWin/FamilyCatalog.h"

#include <algorithm>
#include <cstring>

#include "MainUIWin/RecordScan.h"
#include "ProductDbLib/ProductDb.h"

namespace {

const int kAttributeRecordKind = 1150;  // 2 for a family record
const int kFamilyRecordKind = 2;
const int kAttributeProductCode = 1505;
const int kAttributeNote = 1502;
// A unit's operating limits: four floats (minimum and maximum flow in l/s,
// minimum and maximum pressure in Pa), or the same at byte 6 of a 22-byte
// block; the first holds when present, the second fills in pressure limits
// it leaves at 0.
const int kAttributeLimits = 1658;
const int kAttributeLimitBlock = 1650;
const int kLimitBlockSize = 22;
const int kLimitBlockOffset = 6;

std::string ReadText(int16_t database, PdbRecord* record, int number) {
  char buffer[513];
  std::memset(buffer, 0, sizeof(buffer));
  int16_t count = 0;
  // One byte of the buffer is held back and zeroed, so the text is always terminated; a missing
  // attribute leaves count at 0 and gives "".
  pdb_get_record_attribute(database, record, number, &count, buffer, sizeof(buffer) - 1);
  return count > 0 ? std::string(buffer) : std::string();
}

// Limits of one unit as the unit type search reads them.
bool UnitLimits(int16_t database, const char* recordClass, const std::string& unit,
                float limits[4]) {
  int16_t count = 0;
  bool found = false;
  bool pressureFound = false;
  float first[4] = {0, 0, 0, 0};
  pdb_read_attribute(database, recordClass, unit.c_str(), kAttributeLimits, &count, first,
                     sizeof(first));
  if (count > 0) {
    std::memcpy(limits, first, sizeof(first));
    found = true;
    // Both pressure limits at 0 are taken as not stated, so the block may still supply them.
    pressureFound = first[2] != 0 || first[3] != 0;
  }
  unsigned char block[kLimitBlockSize] = {0};
  count = 0;
  pdb_read_attribute(database, recordClass, unit.c_str(), kAttributeLimitBlock, &count, block,
                     sizeof(block));
  if (count <= 0) return found;
  float second[4];
  std::memcpy(second, block + kLimitBlockOffset, sizeof(second));
  // Example: the first attribute gives 50 to 400 l/s with pressures 0 and 0, and the block gives
  // 60 to 380 l/s and 100 to 800 Pa; the result is 50, 400, 100, 800.
  if (!found) {
    std::memcpy(limits, second, sizeof(second));
  } else if (!pressureFound) {
    limits[2] = second[2];
    limits[3] = second[3];
  }
  return true;
}

FamilyInfo ReadFamily(int16_t database, PdbRecord* record) {
  char recordClass[kPdbMaxClassLength + 1] = {0};
  char key[kPdbMaxKeyLength + 1] = {0};
  pdb_get_record_id(database, record, recordClass, sizeof(recordClass), key, sizeof(key));
  FamilyInfo family;
  family.productCode = ReadText(database, record, kAttributeProductCode);
  // A family with no product code attribute is listed under its record key.
  if (family.productCode.empty()) family.productCode = key;
  family.note = ReadText(database, record, kAttributeNote);
  std::vector<std::string> members;
  family.units = pdb_get_family_members(database, recordClass, key, &members);
  for (std::string unit : members) {
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    float limits[4];
    if (!UnitLimits(database, recordClass, unit, limits)) continue;
    // The first unit with limits sets the range, and each later unit can only widen it.
    if (!family.hasLimits) {
      family.minFlow = limits[0];
      family.maxFlow = limits[1];
      family.minPressure = limits[2];
      family.maxPressure = limits[3];
      family.hasLimits = true;
      continue;
    }
    family.minFlow = std::min<double>(family.minFlow, limits[0]);
    family.maxFlow = std::max<double>(family.maxFlow, limits[1]);
    family.minPressure = std::min<double>(family.minPressure, limits[2]);
    family.maxPressure = std::max<double>(family.maxPressure, limits[3]);
  }
  return family;
}

}  // namespace

std::vector<FamilyInfo> ListFamilies(int16_t database) {
  std::vector<FamilyInfo> families;
  if (database < 0) return families;
  ForEachRecord(database, [&](PdbRecord* record) {
    int32_t kind = 0;
    int16_t count = 0;
    pdb_get_record_attribute(database, record, kAttributeRecordKind, &count, &kind, sizeof(kind));
    if (count > 0 && kind == kFamilyRecordKind) families.push_back(ReadFamily(database, record));
  });
  return families;
}

const FamilyInfo* FindFamily(const std::vector<FamilyInfo>& families, const std::string& code) {
  for (const FamilyInfo& family : families) {
    if (family.productCode == code) return &family;
  }
  return nullptr;
}
