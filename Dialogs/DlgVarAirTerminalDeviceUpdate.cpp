// The update of the air terminal device record after every change in its
// dialog (slot 47): language, product database, device type and identity,
// control states, ductwork systems of the device's kind, the texts and
// results from the database, accessories, model parameters and whether the
// device can be placed.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/DuctworkSystems.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/Report.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"

namespace {

const char kSource[] = "Dialogs\\DlgVarAirTerminalDevice";

// The two devices: the supply device and the extract device.
const char kSupplyDevice[] = "LUMA-D";
const char kExtractDevice[] = "LUMAi-D";
const RoomSideDeviceType kDeviceTypes[] = {{0.0f, kSupplyDevice}, {1.0f, kExtractDevice}};
// A record without a device starts with the extract device.
const float kFirstDeviceType = 1.0f;

// Product database classes of the two devices.
const char kSupplyClass[] = "ASD";
const char kExtractClass[] = "AED";

// Title of the results.
const int kTextAirTerminalDevice = 10075;

// The longest user code the drawing takes, in bytes.
const std::size_t kUserCodeLimit = 10;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The device can be placed once it has a supply air flow and a user code
// of 1 to 10 characters.
bool ReadyToPlace(const AirTerminalDeviceDlgVar* record) {
  const double supply = std::strtod(FixedFieldText(record->IEditSupply_l_s).c_str(), nullptr);
  const std::size_t code = FixedFieldText(record->IEditUserCode).size();
  return supply > 0 && code >= 1 && code <= kUserCodeLimit;
}

}  // namespace

int C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar(AirTerminalDeviceDlgVar* record,
                                                bool checkDatabaseA, bool checkDatabaseB,
                                                bool refresh, bool /*ignored*/) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource, __LINE__,
                    "C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar")) {
    return 0;
  }
  record->DatabaseMessage[0] = '\0';
  ApplyLanguage(*this, record);
  // A new database means new lists and texts.
  if (OpenChosenDatabase(*this, record, checkDatabaseA, checkDatabaseB)) refresh = true;

  SelectRoomSideDevice(*this, record, kDeviceTypes, kFirstDeviceType, refresh);
  const std::string family = FixedFieldText(record->FamilyID);
  const bool extract = StartsWith(family, kExtractDevice);
  CopyFixedText(record->ClassID, extract ? kExtractClass : kSupplyClass);

  // Each device connects to the systems of its own kind.
  int systemType = kNoSystem;
  if (StartsWith(family, kSupplyDevice)) systemType = kSupplySystem;
  if (extract) systemType = kExtractSystem;
  RebuildRoomSideSystems(*this, record, systemType);

  if (refresh) RefreshProductTexts(*this, record, kTextAirTerminalDevice, false);

  RenewRoomSideAccessories(*this, record, &C_BLDll2::AirTerminalDeviceGetAccessories);
  AirTerminalDeviceDlgVarFixQModelParameters(record);
  SetCommandStates(record, ReadyToPlace(record) ? kStateEnabled : kStateDisabled);
  return 0;
}
