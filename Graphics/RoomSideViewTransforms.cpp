// Slots 14 to 16: the orientation a room-side record asks for, as the
// rotation flags of the view transform (slot 13). Each goes through the
// object's own interface, so that an object that replaces slot 13 gets its
// own transform for every kind.
#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"
#include "Dialogs/UpdateCommon.h"

namespace {

const char kSource[] = "Graphics\\ViewTransform";

// The connection orientation of an air terminal device or a connection
// part, truncated to a whole number (ChoiceToInt): 4 left (as built), 5 right, 6 up,
// 7 down.
enum ConnectionSide { kRight = 5, kUp = 6, kDown = 7 };

// The transform of one orientation value: right is a half turn about X and
// one about Z, up a quarter turn about Y, down a half turn and a quarter
// turn about Y; any other value leaves the model as built.
int ConnectionSideTransform(C_BLDll& library, double* matrix, float orientation) {
  const int side = ChoiceToInt(orientation);
  return library.GetViewTransform(matrix, side == kRight, false, side == kDown,
                                  side == kUp || side == kDown, side == kRight, false);
}

bool ReportMissingRecord(const void* record, const char* function) {
  if (record != nullptr) return false;
  KORRIN_ERROR("dlgVar == NULL", kSource, function);
  return true;
}

}  // namespace

int C_BLDll2::GetAirTerminalDeviceViewTransform(double* matrix, AirTerminalDeviceDlgVar* record) {
  if (ReportMissingRecord(record, "C_BLDll2::GetAirTerminalDeviceViewTransform")) return -1;
  return ConnectionSideTransform(*this, matrix, record->ConnectionOrientationLRUDValue);
}

int C_BLDll2::GetConnectionPartViewTransform(double* matrix, ConnectionPartDlgVar* record) {
  if (ReportMissingRecord(record, "C_BLDll2::GetConnectionPartViewTransform")) return -1;
  return ConnectionSideTransform(*this, matrix, record->ConnectionOrientationLRUDValue);
}

int C_BLDll2::GetDistributionBoxViewTransform(double* matrix, DistributionBoxDlgVar* record) {
  if (ReportMissingRecord(record, "C_BLDll2::GetDistributionBoxViewTransform")) return -1;
  // Fl turns the box upside down; the right-hand box is turned about Z.
  const bool turnedOver = record->ConnectionOrientationFlValue;
  const bool rightHand = ChoiceToInt(record->ConnectionOrientationLRValue) == kRight;
  return GetViewTransform(matrix, turnedOver, false, false, false, rightHand, false);
}
