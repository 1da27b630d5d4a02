// The supply fan's operating point of an AHU record, for the diagrams of
// the selected point (Graphics/SelectedPointDiagrams.h).
#include <cstring>

#include "Bl/AhuCalculation.h"
#include "Bl/C_BLDll2.h"
#include "Graphics/SelectedPointDiagrams.h"

bool KorrinSelectedSupplyPoint(C_BLDll* library, const DlgVar* record, SelectedPoint* point) {
  if (library == nullptr || record == nullptr || point == nullptr) return false;
  *point = SelectedPoint{record->SupplyAirflowLs, 0, -1, {}};
  std::memcpy(point->spectrum, &record->RSoundGenerationSupply_dB, sizeof(point->spectrum));
  // The fan delivers the pressure of both connections on its side: what the
  // supply duct needs and what the outdoor duct takes (-1: not computed).
  const double supplyDemand = record->RPressureDemandSupply_Pa;
  const double outdoorDemand = record->RPressureDemandOutdoor_Pa;
  if (!(point->flow > 0) || outdoorDemand < 0 || !(supplyDemand + outdoorDemand > 0)) return false;
  point->pressure = supplyDemand + outdoorDemand;
  // The record keeps no step index: the search that chose the results is run
  // again on the same inputs, and its step is taken when it gives the same
  // demands (the record's results belong to its inputs).
  const RecordOperationPoint again =
      OperationPointOfRecord(static_cast<C_BLDll2&>(*library), record);
  if (again.supplyDemand == supplyDemand && again.outdoorDemand == outdoorDemand &&
      again.supplyStep >= 0) {
    point->step = static_cast<int>(again.supplyStep);
  }
  return true;
}
