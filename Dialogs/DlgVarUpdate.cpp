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
#include "Bl/PackedField.h"
#include "Bl/Report.h"
#include "Dialogs/UpdateCommon.h"
#include "UtilityLib/TextAPI.h"

namespace {

const char kSource[] = "Dialogs\\DlgVar";
const int kEnabled = 1;
const int kDisabled = -2;
const int kThirdState = -3;
const double kHeightLimit = 10000.0;  // mm, either side of the reference

// A text field holds something when its first byte is not the terminator.
bool Filled(const char* field) { return field[0] != 0; }

// A list operation of the library object.
using ListOperation = int (C_BLDll2::*)(ComboListData**, DlgVar*);

// Rebuilds the list held at a packed member of the record (given by its
// offset) with the operation, through an aligned copy of the pointer.
void RebuildList(C_BLDll2& library, DlgVar* record, std::size_t listOffset,
                 ListOperation operation) {
  PackedField<ComboListData*> list(reinterpret_cast<unsigned char*>(record) + listOffset);
  (library.*operation)(list.get(), record);
}

// StateCommand1: the selection is complete enough to be placed.
bool SelectionComplete(const DlgVar* record) {
  float silencer = record->VSelectedSilencer;
  if (silencer == 0.0f) return false;
  const char* const required[] = {record->IEditOutdoorAir_PA, record->IEditSupplyAir_PA,
                                  record->IEditExtractAir_PA, record->IEditExhaustAir_PA,
                                  record->IEditSupply_LS,     record->IEditExtract_LS};
  for (const char* field : required) {
    if (!Filled(field)) return false;
  }
  std::string heightText = FixedFieldText(record->IEditHeightFromBottom_MM, 8);
  double height = std::strtod(heightText.c_str(), nullptr);
  return height >= -kHeightLimit && height <= kHeightLimit;
}

}  // namespace

int C_BLDll2::DlgVar_UpdateVar(DlgVar* record, bool checkDatabaseA, bool checkDatabaseB,
                               bool /*unused*/, bool refresh) {
  if (record == nullptr) {
    KORRIN_ERROR("C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource,
                 "C_BLDll2::DlgVar_UpdateVar");
    return 0;
  }
  record->DatabaseMessage[0] = 0;

  if ((checkDatabaseA || checkDatabaseB) &&
      DatabaseChoiceDiffers(DatabasePath, record->VRadioGroupDatabase, record->ZK_DB_Local_Name,
                            record->ZK_DB_Internet_Name)) {
    auto source = KORRIN_PACKED_FIELD(record, VRadioGroupDatabase);
    OpenProductDatabase(source.get(), record->ZK_DB_Local_Name, record->ZK_DB_Name,
                        record->ZK_DB_Internet_Name, record->DatabaseMessage);
    refresh = true;  // a new database means new lists
  }

  record->LanguageID = ValidLanguage(record->LanguageID);
  TextAPI_SetLanguage(TextHandle, static_cast<int16_t>(record->LanguageID));

  std::memset(record->ID, 0, sizeof(record->ID));
  std::memset(record->ClassID, 0, sizeof(record->ClassID));
  std::memset(record->ProductKey, 0, sizeof(record->ProductKey));

  if (refresh) {
    RebuildList(*this, record, offsetof(DlgVar, UnitTypeList), &C_BLDll2::GetComboUnitType);
    GetToDlgVarFamilyID(record);
    RebuildList(*this, record, offsetof(DlgVar, InspectionSideList),
                &C_BLDll2::GetComboInspectionSide);
    RebuildList(*this, record, offsetof(DlgVar, PreHeaterList), &C_BLDll2::GetComboPreHeater);
    RebuildList(*this, record, offsetof(DlgVar, AfterHeaterList), &C_BLDll2::GetComboAfterHeater);
    RebuildList(*this, record, offsetof(DlgVar, SilencerList), &C_BLDll2::GetComboSilencer);
  }

  GetToDlgVarClassID(record);
  GetToDlgVarFamilyProductKey(record);
  GetToDlgVarFamilyID(record);
  GetToDlgVarProductKey(record);
  GetToDlgVarID(record);
  bool hasFamily = Filled(record->FamilyID);
  if (!hasFamily) std::memset(record->ID, 0, sizeof(record->ID));

  record->StateDatabaseButton1 = kEnabled;
  record->StateDatabaseButton2 = kEnabled;
  record->StateDatabaseGroup = record->VRadioGroupDatabase == 1.0f ? kEnabled : kDisabled;

  record->StateEditOutdoorAir_PA = kEnabled;
  record->StateEditSupplyAir_PA = kEnabled;
  record->StateEditTotal_PA = kDisabled;  // shown, filled by the dialog
  record->StateEditExtractAir_PA = kEnabled;
  record->StateEditExhaustAir_PA = kEnabled;
  record->StateEditTotal2_PA = kDisabled;
  record->StateEditSupply_LS = kEnabled;
  record->StateEditExtract_LS = kEnabled;
  record->StateEditHeightFromBottom_MM = kEnabled;

  int optionState = hasFamily ? kEnabled : kDisabled;
  record->StateUnitType = optionState;
  record->StatePreHeater = optionState;
  record->StateAfterHeater = optionState;
  record->StateInspectionSide = optionState;
  record->StateSilencer = optionState;
  record->StateAccessories = optionState;
  {
    auto accessories = KORRIN_PACKED_FIELD(record, Accessories);
    GetAccessories(accessories.get(), record);
  }

  int pictureState = IsRealProductId(record->ID) ? kEnabled : kDisabled;
  record->StatePictureButton1 = pictureState;
  record->StatePictureButton2 = pictureState;

  std::string systemFile =
      FixedFieldText(record->DuctworkSystemFile, sizeof(record->DuctworkSystemFile));
  ReadDuctworkSystems(&record->SystemsForAHU, systemFile.c_str());
  ReadDuctworkSystems(&record->DuctworkSystems, systemFile.c_str());

  record->StateSystemForAHU = kEnabled;
  RebuildList(*this, record, offsetof(DlgVar, SystemForAHUList), &C_BLDll2::GetComboSystemForAHU);
  record->StateSupplyDuct = kEnabled;
  record->StateOutdoorDuct = kEnabled;
  record->StateExtractDuct = kEnabled;
  record->StateExhaustDuct = kEnabled;
  RebuildList(*this, record, offsetof(DlgVar, SupplyDuctList), &C_BLDll2::GetComboSupplyDuct);
  RebuildList(*this, record, offsetof(DlgVar, OutdoorDuctList), &C_BLDll2::GetComboOutdoorDuct);
  RebuildList(*this, record, offsetof(DlgVar, ExtractDuctList), &C_BLDll2::GetComboExtractDuct);
  RebuildList(*this, record, offsetof(DlgVar, ExhaustDuctList), &C_BLDll2::GetComboExhaustDuct);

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
  record->StateCommand1 = SelectionComplete(record) ? kEnabled : kDisabled;
  record->StateCommand2 = kEnabled;
  record->StateCommand3 = kThirdState;

  RebuildList(*this, record, offsetof(DlgVar, ResultsList), &C_BLDll2::GetResults);
  FixQModelParameters(record);
  return 0;
}
