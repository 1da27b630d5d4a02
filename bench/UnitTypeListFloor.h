// The floor of the unit type list search: the records the search reads,
// preloaded into plain standard containers (a vector in scan order and a
// hash map of the units by key), and the search's steps written out directly
// over them: the same records visited, the same member lookups, the same
// brand test and limit filter, the same record fields written and the same
// list built (one item more per insertion, as lists grow). What the library
// spends beyond this is the cost of its layers.
#ifndef KORRIN_BENCH_UNITTYPELISTFLOOR_H_
#define KORRIN_BENCH_UNITTYPELISTFLOOR_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "korrin/ComboListData.h"
#include "korrin/SelectionRecords.h"

namespace korrin_bench {

class UnitTypeListFloor {
 public:
  // Preloads the records of the open database.
  explicit UnitTypeListFloor(int16_t database);

  // Builds the list for the record's entered values into *list (null or a
  // list of this floor; released with FreeList) and leaves the record's
  // FamilyID, FamilyProductKey, ID, qmdParams and qmdParamsOriginal as the
  // search does.
  void Search(DlgVar* record, ComboListData** list) const;
  static void FreeList(ComboListData** list);

 private:
  struct Unit {
    bool hasParams = false;
    std::string params;       // 1507
    std::string description;  // 1550
    bool hasLimits = false;   // 1658
    float limits[4] = {0, 0, 0, 0};
    bool hasFlowDataLimits = false;  // 1650, the four limits at offset 6
    float flowDataLimits[4] = {0, 0, 0, 0};
  };
  struct Record {
    bool ahuFamily = false;  // 1150 = 2 and class "AFA"
    std::string productCode;
    std::vector<std::string> members;
  };

  std::vector<Record> records_;  // scan order
  std::unordered_map<std::string, Unit> units_;  // class "AFA", by key
};

}  // namespace korrin_bench

#endif  // KORRIN_BENCH_UNITTYPELISTFLOOR_H_
