// The update of the connection part record after every change in its
// dialog (slot 41): language, product database, the collar length held
// within its model's limits, device type and identity, control states,
// every ductwork system, the texts and results from the database, the open
// and plugged connections, accessories, model parameters and whether the
// part can be placed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/DuctworkSystems.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/Report.h"
#include "Dialogs/ConnectionPartRecord.h"
#include "Dialogs/OptionalConnections.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"

namespace {

const RoomSideDeviceType kDeviceTypes[] = {{1.0f, "RDA75101"}, {2.0f, "RDA75125"}};
// A record without a device starts with the first type.
const float kFirstDeviceType = 1.0f;
// Product database class of both parts.
const char kPartClass[] = "AXW";
// Title of the results.
const int kTextConnectionPart = 10071;

// A length in whole millimetres, as the collar length field holds it.
void SetCollarText(ConnectionPartDlgVar* record, const char* format, double length) {
  char text[32];
  std::snprintf(text, sizeof(text), format, length);
  CopyFixedText(record->ICollarLength_mm, text);
}

// Holds the typed collar length within the limits of the product's model:
// no length yet takes the product's own, a length outside the range its
// nearer end. Without limits the length is "0".
void HoldCollarLengthInLimits(C_BLDll2& library, ConnectionPartDlgVar* record) {
  const std::string id = FixedFieldText(record->ID);
  const std::string family = FixedFieldText(record->FamilyID);
  const std::string recordClass = FixedFieldText(record->ClassID);
  double length = 0.0, minimum = 0.0, maximum = 0.0;
  if (!library.GetCollarLengthLimits(id.c_str(), family.c_str(), recordClass.c_str(), &length,
                                     &minimum, &maximum)) {
    CopyFixedText(record->ICollarLength_mm, "0");
    return;
  }
  const double typed = std::atof(FixedFieldText(record->ICollarLength_mm).c_str());
  if (typed == 0) {
    SetCollarText(record, "%.0f", length);
  } else if (typed < minimum) {
    SetCollarText(record, "%.0f", minimum);
  } else if (typed > maximum) {
    SetCollarText(record, "%.0f", maximum);
  }
}

// The open and plugged connections as the product's parameters give them.
void ReadPartConnections(C_BLDll2& library, ConnectionPartDlgVar* record) {
  int32_t states[kConnectionPartConnections];
  ReadConnectionStates(library, record->qmdParams, kConnectionPartConnections, states,
                       record->PluggedConnections);
  record->StateConnectionP2 = states[0];
  record->StateConnectionP3 = states[1];
}

}  // namespace

int C_BLDll2::ConnectionPartDlgVar_UpdateVar(ConnectionPartDlgVar* record, bool checkDatabaseA,
                                             bool checkDatabaseB, bool refresh, bool /*ignored*/) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kConnectionPartSource,
                    __LINE__, "C_BLDll2::ConnectionPartDlgVar_UpdateVar")) {
    return 0;
  }
  record->DatabaseMessage[0] = '\0';
  ApplyLanguage(*this, record);
  CopyFixedText(record->ClassID, kPartClass);
  if (checkDatabaseA || checkDatabaseB) {
    // A new database means new lists and texts.
    if (OpenChosenDatabase(*this, record, checkDatabaseA, checkDatabaseB)) refresh = true;
    HoldCollarLengthInLimits(*this, record);
  }

  SelectRoomSideDevice(*this, record, kDeviceTypes, kFirstDeviceType, refresh);
  RebuildRoomSideSystems(*this, record, kAnySystem);

  if (refresh) {
    // Parameters the dialog already holds stay: the user's plugs and
    // collar length live in them.
    RefreshProductTexts(*this, record, kTextConnectionPart, true);
    ReadPartConnections(*this, record);
    int collar = 0;
    if (FixedFieldText(record->ICollarLength_mm) == "0" &&
        GetQModelIntParam(record->qmdParams, "CL", &collar)) {
      SetCollarText(record, "%.0f", collar);
    }
  }

  RenewRoomSideAccessories(*this, record, &C_BLDll2::ConnectionPartGetAccessories);
  ConnectionPartDlgVarFixQModelParameters(record);

  const int32_t states[kConnectionPartConnections] = {record->StateConnectionP2,
                                                      record->StateConnectionP3};
  SetCommandStates(record, ConnectionCommandState(states, record->PluggedConnections,
                                                  kConnectionPartConnections));
  return 0;
}
