// The update of the distribution box record after every change in its
// dialog (slot 35): language, product database, the reduction box as the
// dialog ticked it, box type and identity, control states, every ductwork
// system, the texts and results from the database, the open and plugged
// outlets, the orientation switches the type allows, the sound attenuation,
// accessories, model parameters and whether the box can be placed.
#include <cstdint>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/DuctworkSystems.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/Report.h"
#include "Dialogs/DistributionBoxRecord.h"
#include "Dialogs/OptionalConnections.h"
#include "Dialogs/RecordSteps.h"
#include "Dialogs/RoomSideRecord.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/TextAPI.h"

namespace {

// The two small boxes have their outlets on the front face only.
const char kSmallBox160[] = "RDK 12575/6, H=160";
const char kSmallBox200[] = "RDK 12575/6, H=200";
const char kBox10[] = "RDK 16075/10";
const char kBox15[] = "RDK 18075/15";
const RoomSideDeviceType kDeviceTypes[] = {
    {1.0f, kSmallBox160}, {2.0f, kSmallBox200}, {3.0f, kBox10}, {4.0f, kBox15}};
// A record without a device starts with the first type.
const float kFirstDeviceType = 1.0f;
// Product database class of every box.
const char kBoxClass[] = "AXW";
// Title of the results.
const int kTextDistributionBox = 10070;
// The box's sound attenuation: one unsigned byte of dB per octave band,
// 63 Hz to 8 kHz.
const int kAttributeAttenuation = 1654;
const int kAttenuationBands = 8;

// The reduction box as the dialog's accessory list shows it ticked.
void TakeReductionBoxFromAccessories(C_BLDll2& library, DistributionBoxDlgVar* record) {
  const AccessoryItem* items = record->Accessories;
  if (items == nullptr) return;
  const std::string reductionBox = TextAPI_Str(library.TextHandle, kTextReductionBox);
  for (; items->Text[0] != '\0'; ++items) {
    if (FixedFieldText(items->Text) == reductionBox) record->ReductionBoxSelected = items->Checked;
  }
}

// The outlets the product's parameters name, open or plugged.
void ReadBoxConnections(C_BLDll2& library, DistributionBoxDlgVar* record) {
  auto states = KORRIN_PACKED_FIELD(record, StateConnections);
  ReadConnectionStates(library, record->qmdParams, kDistributionBoxConnections, states.value(),
                       record->PluggedConnections);
}

// The small boxes have one outlet face, so their F switch is fixed on; the
// large ones may turn both ways.
void SetOrientationSwitches(DistributionBoxDlgVar* record) {
  const std::string id = FixedFieldText(record->ID);
  if (id == kSmallBox160 || id == kSmallBox200) {
    record->StateConnectionOrientationF = kStateDisabled;
    record->ConnectionOrientationFValue = true;
    record->StateConnectionOrientationFl = kStateEnabled;
  } else if (id == kBox10 || id == kBox15) {
    record->StateConnectionOrientationF = kStateEnabled;
    record->StateConnectionOrientationFl = kStateEnabled;
  }
}

// The attenuation per octave band from the database; none in any band when
// the product has no attenuation.
void ReadAttenuation(C_BLDll2& library, DistributionBoxDlgVar* record) {
  uint8_t bands[kAttenuationBands] = {0};
  int16_t count = 0;
  const std::string recordClass = FixedFieldText(record->ClassID);
  const std::string id = FixedFieldText(record->ID);
  pdb_read_attribute(library.DatabaseHandle, recordClass.c_str(), id.c_str(), kAttributeAttenuation,
                     &count, bands, sizeof(bands));
  if (count <= 0) std::memset(bands, 0, sizeof(bands));
  float spectrum[10] = {0};
  for (int band = 0; band < kAttenuationBands; ++band) spectrum[band] = bands[band];
  std::memcpy(record->RSoundAttenuation_dB, spectrum, sizeof(spectrum));
}

}  // namespace

int C_BLDll2::DistributionBoxDlgVar_UpdateVar(DistributionBoxDlgVar* record, bool checkDatabaseA,
                                              bool checkDatabaseB, bool refresh, bool /*ignored*/) {
  if (MissingRecord(record, "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kDistributionBoxSource,
                    __LINE__, "C_BLDll2::DistributionBoxDlgVar_UpdateVar")) {
    return 0;
  }
  record->DatabaseMessage[0] = '\0';
  ApplyLanguage(*this, record);
  CopyFixedText(record->ClassID, kBoxClass);
  if (checkDatabaseA || checkDatabaseB) {
    // A new database means new lists and texts.
    if (OpenChosenDatabase(*this, record, checkDatabaseA, checkDatabaseB)) refresh = true;
    TakeReductionBoxFromAccessories(*this, record);
  }

  SelectRoomSideDevice(*this, record, kDeviceTypes, kFirstDeviceType, refresh);
  RebuildRoomSideSystems(*this, record, kAnySystem);

  if (refresh) {
    // Parameters the dialog already holds stay: the user's plugs live in
    // them.
    RefreshProductTexts(*this, record, kTextDistributionBox, true);
    ReadBoxConnections(*this, record);
    SetOrientationSwitches(record);
    if (HasQModelParamSep(record->qmdParams, "VRS", ';')) {
      int chosen = 0;
      GetQModelIntParam(record->qmdParams, "VRS", &chosen);
      record->ReductionBoxSelected = chosen > 0;
    }
    ReadAttenuation(*this, record);
  }

  RenewRoomSideAccessories(*this, record, &C_BLDll2::DistributionBoxGetAccessories);
  DistributionBoxDlgVarFixQModelParameters(record);

  auto states = KORRIN_PACKED_FIELD(record, StateConnections);
  SetCommandStates(record, ConnectionCommandState(states.value(), record->PluggedConnections,
                                                  kDistributionBoxConnections));
  return 0;
}
