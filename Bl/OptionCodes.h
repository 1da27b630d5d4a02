// The option codes of the AHU record's heater, silencer and inspection side
// lists: each is the value of a list item, the record's choice value
// (VSelected..., held as float) and the text number of the item's text.
// Also the ceiling mounting plate, the record's one accessory: the text
// number of its name and the user's last choice of it.
#ifndef KORRIN_BL_OPTIONCODES_H_
#define KORRIN_BL_OPTIONCODES_H_

#include <cstddef>

#include "korrin/SelectionRecords.h"

constexpr int kInspectionLeft = 10029;
constexpr int kInspectionRight = 10030;
constexpr int kNoHeater = 10039;
constexpr int kElectricHeater = 10041;
constexpr int kWaterHeater = 10042;
constexpr int kWithSilencer = 10046;
constexpr int kWithoutSilencer = 10047;

// Text number of the ceiling mounting plate's name in the accessory array.
constexpr int kCeilingMountingPlate = 10032;

// The user's plate choice. Read as a byte: the record's initialisation
// leaves the field alone, so it may hold any byte, which counts as true.
inline bool CeilingPlateChosen(const DlgVar* record) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(record);
  return bytes[offsetof(DlgVar, lastCeilingWithoutMountingPlateSelection)] != 0;
}

#endif  // KORRIN_BL_OPTIONCODES_H_
