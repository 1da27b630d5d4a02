// The update of the air handling unit record after every change in its
// dialog: the right product database, the lists, the unit's identity, the
// control states, the accessories, the ductwork systems, the results and the
// model parameters, in that order.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Dialogs/RecordSteps.h"
#include "UtilityLib/TextAPI.h"

namespace {

// Name of the source reported with the error when the update gets no record.
const char kSource[] = "Dialogs\\DlgVar";
const double kHeightLimit = 10000.0;  // mm, either side of the reference

// A text field holds something when its first byte is not the terminator.
bool Filled(const char* field) { return field[0] != 0; }

// StateCommand1: the selection is complete enough to be placed.
bool SelectionComplete(const DlgVar* record) {
  // A silencer choice of zero leaves the selection incomplete, whatever else is filled.
  float silencer = record->VSelectedSilencer;
  if (silencer == 0.0f) return false;
  // These six fields only have to be non-empty; their text is not parsed.
  const char* const required[] = {record->IEditOutdoorAir_PA, record->IEditSupplyAir_PA,
                                  record->IEditExtractAir_PA, record->IEditExhaustAir_PA,
                                  record->IEditSupply_LS,     record->IEditExtract_LS};
  for (const char* field : required) {
    if (!Filled(field)) return false;
  }
  // Only the first 8 bytes are read. strtod gives 0 for empty or non-numeric text, and 0 is in
  // range, so such a height passes. For example, "12000" fails the check and "-500" passes.
  std::string heightText = FixedFieldText(record->IEditHeightFromBottom_MM, 8);
  double height = std::strtod(heightText.c_str(), nullptr);
  return height >= -kHeightLimit && height <= kHeightLimit;
}

}  // namespace

int C_BLDll2::DlgVar_UpdateVar(DlgVar* record, bool checkDatabaseA, bool checkDatabaseB,
                               bool /*unused*/, bool refresh) {
  // A missing record is reported and still returns 0, the same value as a finished update.
  if (record == nullptr) {
    KORRIN_ERROR("C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource,
                 "C_BLDll2::DlgVar_UpdateVar");
    return 0;
  }
  record->DatabaseMessage[0] = 0;

  // A new database means new lists.
  if (OpenChosenDatabase(*this, record, checkDatabaseA, checkDatabaseB)) refresh = true;
  ApplyLanguage(*this, record);

  // The identity fields are emptied on every update, so only what the GetToDlgVar calls below
  // write stays in them.
  std::memset(record->ID, 0, sizeof(record->ID));
  std::memset(record->ClassID, 0, sizeof(record->ClassID));
  std::memset(record->ProductKey, 0, sizeof(record->ProductKey));

  // Lists are rebuilt only when the caller asked for a refresh or a newly opened database forced
  // one. The family is taken after the unit type list and before the other four lists are built.
  if (refresh) {
    RebuildListAt(*this, record, offsetof(DlgVar, UnitTypeList), &C_BLDll2::GetComboUnitType);
    GetToDlgVarFamilyID(record);
    RebuildListAt(*this, record, offsetof(DlgVar, InspectionSideList),
                  &C_BLDll2::GetComboInspectionSide);
    RebuildListAt(*this, record, offsetof(DlgVar, PreHeaterList), &C_BLDll2::GetComboPreHeater);
    RebuildListAt(*this, record, offsetof(DlgVar, AfterHeaterList), &C_BLDll2::GetComboAfterHeater);
    RebuildListAt(*this, record, offsetof(DlgVar, SilencerList), &C_BLDll2::GetComboSilencer);
  }

  GetToDlgVarClassID(record);
  GetToDlgVarFamilyProductKey(record);
  GetToDlgVarFamilyID(record);
  GetToDlgVarProductKey(record);
  GetToDlgVarID(record);
  // Without a family, the ID is emptied even if GetToDlgVarID wrote one. The option controls below
  // are then disabled as well.
  bool hasFamily = Filled(record->FamilyID);
  if (!hasFamily) std::memset(record->ID, 0, sizeof(record->ID));

  SetDatabaseStates(record);

  // The pressure, flow and height fields are enabled whether or not a family is chosen.
  record->StateEditOutdoorAir_PA = kStateEnabled;
  record->StateEditSupplyAir_PA = kStateEnabled;
  record->StateEditTotal_PA = kStateDisabled;  // shown, filled by the dialog
  record->StateEditExtractAir_PA = kStateEnabled;
  record->StateEditExhaustAir_PA = kStateEnabled;
  record->StateEditTotal2_PA = kStateDisabled;
  record->StateEditSupply_LS = kStateEnabled;
  record->StateEditExtract_LS = kStateEnabled;
  record->StateEditHeightFromBottom_MM = kStateEnabled;

  int optionState = hasFamily ? kStateEnabled : kStateDisabled;
  record->StateUnitType = optionState;
  record->StatePreHeater = optionState;
  record->StateAfterHeater = optionState;
  record->StateInspectionSide = optionState;
  record->StateSilencer = optionState;
  record->StateAccessories = optionState;
  {
    // The packed accessor is kept in its own block, so its life ends before the picture states are
    // set.
    auto accessories = KORRIN_PACKED_FIELD(record, Accessories);
    GetAccessories(accessories.get(), record);
  }

  SetPictureStates(record);

  // The systems are read twice, once into the unit's list and once into the ductwork list, because
  // the choices below look up their types in different lists.
  ReadRecordDuctworkSystems(*this, record, &record->SystemsForAHU);
  ReadRecordDuctworkSystems(*this, record, &record->DuctworkSystems);

  record->StateSystemForAHU = kStateEnabled;
  RebuildListAt(*this, record, offsetof(DlgVar, SystemForAHUList), &C_BLDll2::GetComboSystemForAHU);
  record->StateSupplyDuct = kStateEnabled;
  record->StateOutdoorDuct = kStateEnabled;
  record->StateExtractDuct = kStateEnabled;
  record->StateExhaustDuct = kStateEnabled;
  RebuildListAt(*this, record, offsetof(DlgVar, SupplyDuctList), &C_BLDll2::GetComboSupplyDuct);
  RebuildListAt(*this, record, offsetof(DlgVar, OutdoorDuctList), &C_BLDll2::GetComboOutdoorDuct);
  RebuildListAt(*this, record, offsetof(DlgVar, ExtractDuctList), &C_BLDll2::GetComboExtractDuct);
  RebuildListAt(*this, record, offsetof(DlgVar, ExhaustDuctList), &C_BLDll2::GetComboExhaustDuct);

  // The type lookups must follow the list rebuilds above. The unit's choice is searched in
  // SystemsForAHU and each duct choice in DuctworkSystems.
  record->VSelectedSystemTypeForAHU =
      FindSystemType(record->SystemsForAHU, ChoiceToInt(record->VSelectedSystemForAHU));
  record->VSelectedSystemTypeSupplyDuct =
      FindSystemType(record->DuctworkSystems, ChoiceToInt(record->VSelectedSupplyDuct));
  record->VSelectedSystemTypeOutdoorDuct =
      FindSystemType(record->DuctworkSystems, ChoiceToInt(record->VSelectedOutdoorDuct));
  record->VSelectedSystemTypeExtractDuct =
      FindSystemType(record->DuctworkSystems, ChoiceToInt(record->VSelectedExtractDuct));
  record->VSelectedSystemTypeExhaustDuct =
      FindSystemType(record->DuctworkSystems, ChoiceToInt(record->VSelectedExhaustDuct));

  record->MarketAreaID = 0;
  // Computed only after every field it tests has been set above.
  record->StateCommand1 = SelectionComplete(record) ? kStateEnabled : kStateDisabled;
  record->StateCommand2 = kStateEnabled;
  record->StateCommand3 = kStateThird;

  // The results are rebuilt on every update, after the identity and systems are set. The model
  // parameters are fixed last.
  RebuildListAt(*this, record, offsetof(DlgVar, ResultsList), &C_BLDll2::GetResults);
  FixQModelParameters(record);
  return 0;
}
