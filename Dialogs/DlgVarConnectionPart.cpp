// The connection part record as a whole (slots 40, 42 to 45): its defaults,
// the release of the lists the library allocated into it, its persisted
// values in the settings store, the model parameters it hands to the model
// (open and plugged connections, the collar length), and its accessory
// array.
#include <cstddef>
#include <cstdlib>

#include "Bl/AccessoryArray.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/RegistryAccess.h"
#include "Bl/Report.h"
#include "Dialogs/ConnectionPartRecord.h"
#include "Dialogs/OptionalConnections.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

using Cp = ConnectionPartDlgVar;

#define KORRIN_CP(member, kind) KORRIN_REG_PREFIXED(Cp, "CP", member, kind)

// The persisted values, in the order they are written and read. The first
// six carry no kind prefix: all record kinds share them.
const RegField kPersistedFields[] = {
    KORRIN_REG_SHARED_SETTINGS(Cp),
    KORRIN_CP(DeviceTypeValue, kFloat),
    KORRIN_CP(ConnectionOrientationLRUDValue, kFloat),
    KORRIN_REG_FIELD(Cp, "CPPluggedConnections", PluggedConnections, kBoolArray,
                     kConnectionPartConnections),
    KORRIN_REG_ROOM_SIDE_HEIGHTS(Cp, "CP"),
    KORRIN_REG_PREFIXED_TEXT(Cp, "CP", ICollarLength_mm),
    KORRIN_REG_ROOM_SIDE_SELECTION(Cp, "CP"),
};
const std::size_t kPersistedFieldCount = sizeof(kPersistedFields) / sizeof(kPersistedFields[0]);
static_assert(kPersistedFieldCount == 32, "the record persists 32 values");

#undef KORRIN_CP

}  // namespace

int C_BLDll2::ConnectionPartDlgVar_InitVar(ConnectionPartDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_InitVar() : dlg == NULL", kConnectionPartSource,
                    __LINE__, "C_BLDll2::ConnectionPartDlgVar_InitVar")) {
    return 0;
  }
  InitDatabaseChoice(record);
  InitDeviceTypeChoice(record);
  InitOrientationButtons(record);
  record->ConnectionOrientationLRUDValue = 4.0f;
  record->StateConnectionP2 = kStateDisabled;
  record->StateConnectionP3 = kStateDisabled;
  record->PluggedConnections[0] = false;
  record->PluggedConnections[1] = false;
  InitAccessoriesAndResults(record);
  InitRoomSideHeights(record);
  CopyFixedText(record->ICollarLength_mm, "0");
  InitRoomSideSelection(record);
  return ConnectionPartDlgVar_FreeVar(record);
}

int C_BLDll2::ConnectionPartDlgVar_FreeVar(ConnectionPartDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL", kConnectionPartSource,
                    __LINE__, "C_BLDll2::ConnectionPartDlgVar_FreeVar")) {
    return 0;
  }
  FreeRoomSideLists(*this, record);
  return 0;
}

int C_BLDll2::ConnectionPartDlgVar_SaveToRegistry(ConnectionPartDlgVar* record,
                                                  const char* sourceName) {
  return SaveRecordToRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::ConnectionPartDlgVar_LoadFromRegistry(ConnectionPartDlgVar* record,
                                                    const char* sourceName) {
  return LoadRecordFromRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::ConnectionPartDlgVarFixQModelParameters(ConnectionPartDlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", "dlg == NULL", "dlgVar == NULL"),
                 kConnectionPartSource, "C_BLDll2::ConnectionPartDlgVarFixQModelParameters");
    return 0;
  }
  const int32_t states[kConnectionPartConnections] = {record->StateConnectionP2,
                                                      record->StateConnectionP3};
  WriteConnectionParameters(*this, record->qmdParams, sizeof(record->qmdParams), states,
                            record->PluggedConnections, kConnectionPartConnections);
  // The collar length goes to every parameter whose name begins with CL,
  // the limits CL1 and CL2 included when the text has them.
  const int collar = std::atoi(FixedFieldText(record->ICollarLength_mm).c_str());
  if (collar != 0) SetQModelIntParam(record->qmdParams, sizeof(record->qmdParams), "CL", collar);
  return 1;
}

int C_BLDll2::ConnectionPartGetAccessories(AccessoryItem** array, ConnectionPartDlgVar* record) {
  // A connection part has no accessories: the array is its end marker.
  const AccessoryItem* items = ReplaceAccessoryArray(*this, array, record, 1, kConnectionPartSource,
                                                     "C_BLDll2::ConnectionPartGetAccessories");
  return items == nullptr ? -1 : 0;
}
