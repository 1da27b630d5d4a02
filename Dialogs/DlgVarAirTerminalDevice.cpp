// The air terminal device record as a whole (slots 46, 48 to 51): its
// defaults, the release of the lists the library allocated into it, its
// persisted values in the settings store, the model parameters it hands to
// the model, and its accessory array.
//
// The record is byte-packed: plain members are written by name, blocks
// through byte ranges, list pointers through aligned working copies.
#include <cstddef>
#include <cstring>

#include "Bl/AccessoryArray.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/RegistryAccess.h"
#include "Bl/Report.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Dialogs\\DlgVarAirTerminalDevice";

// The model parameters that a device placed in the drawing always gets:
// every parameter whose name begins with "D" takes kDrawnDetail, then every
// one beginning with "A" kDrawnAlpha.
const int kDrawnDetail = 80;
const int kDrawnAlpha = 255;

using Atd = AirTerminalDeviceDlgVar;

#define KORRIN_ATD(member, kind) KORRIN_REG_PREFIXED(Atd, "ATD", member, kind)
#define KORRIN_ATD_TEXT(member) KORRIN_REG_PREFIXED_TEXT(Atd, "ATD", member)

// The persisted values, in the order they are written and read. The first
// six carry no kind prefix: all record kinds share them.
const RegField kPersistedFields[] = {
    KORRIN_REG_SHARED_SETTINGS(Atd),
    KORRIN_ATD(DeviceTypeValue, kFloat),
    KORRIN_ATD(ConnectionOrientationLRUDValue, kFloat),
    KORRIN_REG_ROOM_SIDE_HEIGHTS(Atd, "ATD"),
    KORRIN_ATD_TEXT(IEditSupply_l_s),
    KORRIN_ATD_TEXT(IEditExtract_l_s),
    KORRIN_ATD_TEXT(IEditUserCode),
    KORRIN_REG_ROOM_SIDE_SELECTION(Atd, "ATD"),
};
const std::size_t kPersistedFieldCount = sizeof(kPersistedFields) / sizeof(kPersistedFields[0]);
static_assert(kPersistedFieldCount == 33, "the record persists 33 values");

#undef KORRIN_ATD_TEXT
#undef KORRIN_ATD

}  // namespace

int C_BLDll2::AirTerminalDeviceDlgVar_InitVar(AirTerminalDeviceDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_InitVar() : dlg == NULL", kSource, __LINE__,
                    "C_BLDll2::AirTerminalDeviceDlgVar_InitVar")) {
    return 0;
  }
  InitDatabaseChoice(record);
  InitDeviceTypeChoice(record);
  InitOrientationButtons(record);
  record->ConnectionOrientationLRUDValue = 4.0f;
  InitAccessoriesAndResults(record);
  InitRoomSideHeights(record);
  CopyFixedText(record->IEditSupply_l_s, "");
  CopyFixedText(record->IEditExtract_l_s, "");
  CopyFixedText(record->IEditUserCode, "");
  InitRoomSideSelection(record);
  return AirTerminalDeviceDlgVar_FreeVar(record);
}

int C_BLDll2::AirTerminalDeviceDlgVar_FreeVar(AirTerminalDeviceDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL", kSource, __LINE__,
                    "C_BLDll2::AirTerminalDeviceDlgVar_FreeVar")) {
    return 0;
  }
  FreeRoomSideLists(*this, record);
  return 0;
}

int C_BLDll2::AirTerminalDeviceDlgVar_SaveToRegistry(AirTerminalDeviceDlgVar* record,
                                                     const char* sourceName) {
  return SaveRecordToRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::AirTerminalDeviceDlgVar_LoadFromRegistry(AirTerminalDeviceDlgVar* record,
                                                       const char* sourceName) {
  return LoadRecordFromRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

bool C_BLDll2::AirTerminalDeviceDlgVarFixQModelParameters(AirTerminalDeviceDlgVar* record) {
  if (MissingRecord(record, PDebug::FormatOutputString("(%s) %s", "dlg == NULL", "dlgVar == NULL"),
                    kSource, __LINE__, "C_BLDll2::AirTerminalDeviceDlgVarFixQModelParameters")) {
    return false;
  }
  SetQModelIntParam(record->qmdParams, sizeof(record->qmdParams), "D", kDrawnDetail);
  SetQModelIntParam(record->qmdParams, sizeof(record->qmdParams), "A", kDrawnAlpha);
  return true;
}

int C_BLDll2::AirTerminalDeviceGetAccessories(AccessoryItem** array,
                                              AirTerminalDeviceDlgVar* record) {
  // An air terminal device has no accessories: the array is its end marker.
  const AccessoryItem* items = ReplaceAccessoryArray(*this, array, record, 1, kSource,
                                                     "C_BLDll2::AirTerminalDeviceGetAccessories");
  return items == nullptr ? -1 : 0;
}
