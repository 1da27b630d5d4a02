// The distribution box record as a whole (slots 34, 36 to 39): its
// defaults, the release of the lists the library allocated into it, its
// persisted values in the settings store, the model parameters it hands to
// the model (open and plugged outlets, outlet face, reduction box), and its
// accessory array.
#include <cstddef>
#include <cstring>

#include "Bl/AccessoryArray.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/RegistryAccess.h"
#include "Bl/Report.h"
#include "Dialogs/DistributionBoxRecord.h"
#include "Dialogs/OptionalConnections.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/TextAPI.h"

namespace {

using Db = DistributionBoxDlgVar;

#define KORRIN_DB(member, kind) KORRIN_REG_PREFIXED(Db, "DB", member, kind)

// The persisted values, in the order they are written and read. The first
// six carry no kind prefix: all record kinds share them.
const RegField kPersistedFields[] = {
    KORRIN_REG_SHARED_SETTINGS(Db),
    KORRIN_DB(DeviceTypeValue, kFloat),
    KORRIN_DB(ConnectionOrientationLRValue, kFloat),
    KORRIN_DB(ConnectionOrientationFValue, kBool),
    KORRIN_DB(ConnectionOrientationFlValue, kBool),
    KORRIN_REG_FIELD(Db, "DBPluggedConnections", PluggedConnections, kBoolArray,
                     kDistributionBoxConnections),
    KORRIN_DB(ReductionBoxSelected, kBool),
    KORRIN_REG_ROOM_SIDE_HEIGHTS(Db, "DB"),
    KORRIN_REG_ROOM_SIDE_SELECTION(Db, "DB"),
};
const std::size_t kPersistedFieldCount = sizeof(kPersistedFields) / sizeof(kPersistedFields[0]);
static_assert(kPersistedFieldCount == 34, "the record persists 34 values");

#undef KORRIN_DB

// Outlet face parameter: 1 with the F switch on, 2 with it off.
const int kOutletsFront = 1;
const int kOutletsBack = 2;

}  // namespace

int C_BLDll2::DistributionBoxDlgVar_InitVar(DistributionBoxDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_InitVar() : dlg == NULL", kDistributionBoxSource,
                    __LINE__, "C_BLDll2::DistributionBoxDlgVar_InitVar")) {
    return 0;
  }
  InitDatabaseChoice(record);
  InitDeviceTypeChoice(record);
  record->StateConnectionOrientationF = kStateEnabled;
  record->ConnectionOrientationFValue = true;
  record->StateConnectionOrientationFl = kStateEnabled;
  record->ConnectionOrientationFlValue = true;
  InitOrientationButtons(record);
  record->ConnectionOrientationLRValue = 4.0f;
  record->OrientationValue2 = 6.0f;
  for (int i = 0; i < kDistributionBoxConnections; ++i) {
    record->StateConnections[i] = kStateDisabled;
    record->PluggedConnections[i] = false;
  }
  InitAccessoriesAndResults(record);
  record->ReductionBoxSelected = false;
  InitRoomSideHeights(record);
  InitRoomSideSelection(record);
  return DistributionBoxDlgVar_FreeVar(record);
}

int C_BLDll2::DistributionBoxDlgVar_FreeVar(DistributionBoxDlgVar* record) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL", kDistributionBoxSource,
                    __LINE__, "C_BLDll2::DistributionBoxDlgVar_FreeVar")) {
    return 0;
  }
  FreeRoomSideLists(*this, record);
  return 0;
}

int C_BLDll2::DistributionBoxDlgVar_SaveToRegistry(DistributionBoxDlgVar* record,
                                                   const char* sourceName) {
  return SaveRecordToRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::DistributionBoxDlgVar_LoadFromRegistry(DistributionBoxDlgVar* record,
                                                     const char* sourceName) {
  return LoadRecordFromRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::DistributionBoxDlgVarFixQModelParameters(DistributionBoxDlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", "dlg == NULL", "dlgVar == NULL"),
                 kDistributionBoxSource, "C_BLDll2::DistributionBoxDlgVarFixQModelParameters");
    return 0;
  }
  // Every fix starts again from the database's text.
  std::memcpy(record->qmdParams, record->qmdParamsOriginal, sizeof(record->qmdParams));
  auto states = KORRIN_PACKED_FIELD(record, StateConnections);
  WriteConnectionParameters(*this, record->qmdParams, sizeof(record->qmdParams), states.value(),
                            record->PluggedConnections, kDistributionBoxConnections);
  if (HasQModelParamSep(record->qmdParamsOriginal, "DIR", ';')) {
    SetQModelIntParam(record->qmdParams, sizeof(record->qmdParams), "DIR",
                      record->ConnectionOrientationFValue ? kOutletsFront : kOutletsBack);
  }
  if (HasQModelParamSep(record->qmdParamsOriginal, "VRS", ';')) {
    SetQModelIntParam(record->qmdParams, sizeof(record->qmdParams), "VRS",
                      record->ReductionBoxSelected ? 1 : 0);
  }
  return 1;
}

int C_BLDll2::DistributionBoxGetAccessories(AccessoryItem** array, DistributionBoxDlgVar* record) {
  // The reduction box when the product has one, then the end marker.
  AccessoryItem* items = ReplaceAccessoryArray(*this, array, record, 2, kDistributionBoxSource,
                                               "C_BLDll2::DistributionBoxGetAccessories");
  if (items == nullptr) return -1;
  if (HasQModelParamSep(record->qmdParams, "VRS", ';')) {
    CopyFixedText(items[0].Text, TextAPI_Str(TextHandle, kTextReductionBox));
    items[0].Checked = record->ReductionBoxSelected;
    items[0].Spare = 0;
  }
  return 0;
}
