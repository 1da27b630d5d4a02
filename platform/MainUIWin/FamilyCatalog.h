// The air handling unit families of an open product database as the user
// is told about them: product code, number of units, note, and the range of
// air flows and pressures their units can deliver.
#ifndef KORRIN_MAINUIWIN_FAMILYCATALOG_H_
#define KORRIN_MAINUIWIN_FAMILYCATALOG_H_

#include <cstdint>
#include <string>
#include <vector>

struct FamilyInfo {
  std::string productCode;
  int units = 0;
  std::string note;
  // The widest limits of its units (l/s, Pa); hasLimits false when no unit
  // states any.
  bool hasLimits = false;
  double minFlow = 0, maxFlow = 0, minPressure = 0, maxPressure = 0;
};

// Families of the database in its record order.
std::vector<FamilyInfo> ListFamilies(int16_t database);

// The family with the product code, or null.
const FamilyInfo* FindFamily(const std::vector<FamilyInfo>& families, const std::string& code);

#endif  // KORRIN_MAINUIWIN_FAMILYCATALOG_H_
