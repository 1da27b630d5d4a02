// The option codes of the AHU record's heater, silencer and inspection side
// lists: each is the value of a list item, the record's choice value
// (VSelected..., held as float) and the text number of the item's text.
#ifndef KORRIN_BL_OPTIONCODES_H_
#define KORRIN_BL_OPTIONCODES_H_

constexpr int kInspectionLeft = 10029;
constexpr int kInspectionRight = 10030;
constexpr int kNoHeater = 10039;
constexpr int kElectricHeater = 10041;
constexpr int kWaterHeater = 10042;
constexpr int kWithSilencer = 10046;
constexpr int kWithoutSilencer = 10047;

#endif  // KORRIN_BL_OPTIONCODES_H_
