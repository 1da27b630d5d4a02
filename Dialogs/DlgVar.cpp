// The air handling unit record as a whole: its defaults, the release of the
// lists the library allocated into it, and its persisted values in the
// settings store.
//
// The record is byte-packed, so its numbers, pointers and arrays sit at any
// offset. Plain members are written by name; blocks and arrays are cleared
// through byte ranges of the record, and list pointers are handed to the
// list functions through aligned working copies (PackedField).
#include <cstddef>
#include <cstring>

#include "Bl/C_BLDll2.h"
#include "Bl/RegistryAccess.h"
#include "Bl/Report.h"
#include "Dialogs/RecordSteps.h"

namespace {

// Source name that the error reports of this file carry, passed to KORRIN_ERROR next to the
// reporting method's name.
const char kSource[] = "Dialogs\\DlgVar";

// Binds a settings name to a DlgVar member with its kind and size; every scalar entry in the table
// below passes size 0. It and the two macros after it are undefined right after the table, so only
// the table uses them.
#define KORRIN_AHU_FIELD(name, member, kind, size) \
  KORRIN_REG_FIELD(DlgVar, name, member, kind, size)
// Entry for a fixed-width text member of the record.
#define KORRIN_AHU_TEXT(name, member) KORRIN_REG_TEXT(DlgVar, name, member)
// Entry for a sound spectrum member, persisted as one value under its name, as each spectrum line
// of the table shows.
#define KORRIN_AHU_SPECTRUM(name, member) KORRIN_REG_SPECTRUM(DlgVar, name, member)

// The persisted values, in the order they are written and read. The first
// six carry no kind prefix: all record kinds share them.
const RegField kPersistedFields[] = {
    KORRIN_REG_SHARED_SETTINGS(DlgVar),
    KORRIN_AHU_TEXT("AHUIEditOutdoorAir_PA", IEditOutdoorAir_PA),
    KORRIN_AHU_TEXT("AHUIEditSupplyAir_PA", IEditSupplyAir_PA),
    KORRIN_AHU_TEXT("AHUIEditTotal_PA", IEditTotal_PA),
    KORRIN_AHU_TEXT("AHUIEditExtractAir_PA", IEditExtractAir_PA),
    KORRIN_AHU_TEXT("AHUIEditExhaustAir_PA", IEditExhaustAir_PA),
    KORRIN_AHU_TEXT("AHUIEditTotal2_PA", IEditTotal2_PA),
    KORRIN_AHU_TEXT("AHUIEditSupply_LS", IEditSupply_LS),
    KORRIN_AHU_TEXT("AHUIEditExtract_LS", IEditExtract_LS),
    KORRIN_AHU_TEXT("AHUIEditHeightFromBottom_MM", IEditHeightFromBottom_MM),
    KORRIN_AHU_FIELD("AHUVSelectedUnitType", VSelectedUnitType, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedPreHeater", VSelectedPreHeater, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedAfterHeater", VSelectedAfterHeater, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedInspectionSide", VSelectedInspectionSide, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSilencer", VSelectedSilencer, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVRadioGroupPicture", VRadioGroupPicture, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemForAHU", VSelectedSystemForAHU, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSupplyDuct", VSelectedSupplyDuct, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedOutdoorDuct", VSelectedOutdoorDuct, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedExtractDuct", VSelectedExtractDuct, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedExhaustDuct", VSelectedExhaustDuct, kFloat, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemTypeForAHU", VSelectedSystemTypeForAHU, kInt, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemTypeSupplyDuct", VSelectedSystemTypeSupplyDuct, kInt, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemTypeOutdoorDuct", VSelectedSystemTypeOutdoorDuct, kInt, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemTypeExtractDuct", VSelectedSystemTypeExtractDuct, kInt, 0),
    KORRIN_AHU_FIELD("AHUVSelectedSystemTypeExhaustDuct", VSelectedSystemTypeExhaustDuct, kInt, 0),
    KORRIN_AHU_TEXT("AHUFamilyID", FamilyID),
    KORRIN_AHU_TEXT("AHUID", ID),
    KORRIN_AHU_TEXT("AHUClassID", ClassID),
    KORRIN_AHU_TEXT("AHUFamilyProductKey", FamilyProductKey),
    KORRIN_AHU_TEXT("AHUProductKey", ProductKey),
    KORRIN_AHU_TEXT("AHUqmdParams", qmdParams),
    KORRIN_AHU_TEXT("AHUqmdParamsOriginal", qmdParamsOriginal),
    KORRIN_AHU_TEXT("AHUfamilyNote", familyNote),
    KORRIN_AHU_TEXT("AHUdeviceNote", deviceNote),
    KORRIN_AHU_FIELD("AHUlastCeilingWithoutMountingPlateSelection",
                     lastCeilingWithoutMountingPlateSelection, kBool, 0),
    KORRIN_AHU_FIELD("AHUSupplyAirflowLs", SupplyAirflowLs, kDouble, 0),
    KORRIN_AHU_FIELD("AHUExtractAirflowLs", ExtractAirflowLs, kDouble, 0),
    KORRIN_AHU_FIELD("AHURPressureDemandOutdoor_Pa", RPressureDemandOutdoor_Pa, kDouble, 0),
    KORRIN_AHU_FIELD("AHURPressureDemandSupply_Pa", RPressureDemandSupply_Pa, kDouble, 0),
    KORRIN_AHU_FIELD("AHURPressureDemandExtract_Pa", RPressureDemandExtract_Pa, kDouble, 0),
    KORRIN_AHU_FIELD("AHURPressureDemandExhaust_Pa", RPressureDemandExhaust_Pa, kDouble, 0),
    KORRIN_AHU_FIELD("AHURFanspeedSupply", RFanspeedSupply, kDouble, 0),
    KORRIN_AHU_FIELD("AHURFanspeedExtract", RFanspeedExtract, kDouble, 0),
    KORRIN_AHU_FIELD("AHURVoltageSupply", RVoltageSupply, kDouble, 0),
    KORRIN_AHU_FIELD("AHURVoltageExtract", RVoltageExtract, kDouble, 0),
    KORRIN_AHU_SPECTRUM("AHURSoundGenerationOutdoor_dB", RSoundGenerationOutdoor_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundGenerationSupply_dB", RSoundGenerationSupply_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundGenerationExtract_dB", RSoundGenerationExtract_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundGenerationExhaust_dB", RSoundGenerationExhaust_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundGenerationSurround_dB", RSoundGenerationSurround_dB),
    KORRIN_AHU_FIELD("AHURSoundGenerationTotal_dB", RSoundGenerationTotal_dB, kDouble, 0),
    KORRIN_AHU_SPECTRUM("AHURSoundAttenuationOutdoor_dB", RSoundAttenuationOutdoor_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundAttenuationSupply_dB", RSoundAttenuationSupply_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundAttenuationExtract_dB", RSoundAttenuationExtract_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundAttenuationExhaust_dB", RSoundAttenuationExhaust_dB),
    KORRIN_AHU_SPECTRUM("AHURSoundAttenuationSurround_dB", RSoundAttenuationSurround_dB),
    KORRIN_AHU_FIELD("AHURSoundAttenuationTotal_dB", RSoundAttenuationTotal_dB, kDouble, 0),
    KORRIN_AHU_FIELD("AHUPictureMode", PictureMode, kInt, 0),
    KORRIN_AHU_FIELD("AHUScaleFactor", ScaleFactor, kDouble, 0),
    KORRIN_AHU_FIELD("AHUViewDirection", ViewDirection, kInt, 0),
};
// Counted from the table itself, so the save and load calls always walk exactly the entries
// listed.
const std::size_t kPersistedFieldCount = sizeof(kPersistedFields) / sizeof(kPersistedFields[0]);
// Guards the table: the six shared settings plus the 60 entries listed (9 edit texts, 11 float
// selections, 5 int system types, 9 identity texts, 1 bool, 10 operating doubles, 10 spectra, 2
// totals, 3 view values) make 66. Adding or removing an entry fails to compile until this count is
// changed with it.
static_assert(kPersistedFieldCount == 66, "the record persists 66 values");

#undef KORRIN_AHU_SPECTRUM
#undef KORRIN_AHU_TEXT
#undef KORRIN_AHU_FIELD

}  // namespace

// Puts a record into its dialog's starting state and returns 0, or reports and returns -1 when the
// record is null. It does not release lists, so a record that still holds lists must go through
// DlgVar_FreeVar first or those lists are lost.
int C_BLDll2::DlgVar_InitVar(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR("C_BLDll2::DlgVar_InitVar() : dlg == NULL", kSource, "C_BLDll2::DlgVar_InitVar");
    return -1;
  }
  // The database choice is set up before the controls, as in the other record kinds.
  InitDatabaseChoice(record);

  // Every control state of this record starts at 1 except StateCommand3, which is set to -3
  // further down.
  record->StateEditOutdoorAir_PA = 1;
  record->StateEditSupplyAir_PA = 1;
  record->StateEditTotal_PA = 1;
  // The edit texts are cleared over their full array width, not just their first byte, so no old
  // characters remain past the terminator when a text is later copied or saved.
  std::memset(record->IEditOutdoorAir_PA, 0, sizeof(record->IEditOutdoorAir_PA));
  std::memset(record->IEditSupplyAir_PA, 0, sizeof(record->IEditSupplyAir_PA));
  std::memset(record->IEditTotal_PA, 0, sizeof(record->IEditTotal_PA));
  record->StateEditExtractAir_PA = 1;
  record->StateEditExhaustAir_PA = 1;
  record->StateEditTotal2_PA = 1;
  std::memset(record->IEditExtractAir_PA, 0, sizeof(record->IEditExtractAir_PA));
  std::memset(record->IEditExhaustAir_PA, 0, sizeof(record->IEditExhaustAir_PA));
  std::memset(record->IEditTotal2_PA, 0, sizeof(record->IEditTotal2_PA));
  record->StateEditSupply_LS = 1;
  record->StateEditExtract_LS = 1;
  record->StateEditHeightFromBottom_MM = 1;
  std::memset(record->IEditSupply_LS, 0, sizeof(record->IEditSupply_LS));
  std::memset(record->IEditExtract_LS, 0, sizeof(record->IEditExtract_LS));
  std::memset(record->IEditHeightFromBottom_MM, 0, sizeof(record->IEditHeightFromBottom_MM));

  record->StateUnitType = 1;
  record->StatePreHeater = 1;
  record->StateAfterHeater = 1;
  record->StateInspectionSide = 1;
  record->StateSilencer = 1;
  // Overwritten, not released: a record that still holds lists is freed
  // first (DlgVar_FreeVar).
  record->UnitTypeList = nullptr;
  record->PreHeaterList = nullptr;
  record->AfterHeaterList = nullptr;
  record->InspectionSideList = nullptr;
  record->SilencerList = nullptr;
  // Selections are held as floats. 0.0f is written to every selection in the initial state.
  record->VSelectedUnitType = 0.0f;
  record->VSelectedPreHeater = 0.0f;
  record->VSelectedAfterHeater = 0.0f;
  record->VSelectedInspectionSide = 0.0f;
  record->VSelectedSilencer = 0.0f;
  record->StateAccessories = 1;
  record->Accessories = nullptr;
  record->StateResults = 1;
  record->ResultsList = nullptr;
  record->VSelectedListResults = 0.0f;
  record->StatePictureButton1 = 1;
  record->StatePictureButton2 = 1;
  // The picture group starts at 1.0f, the value of the first picture button, so the first picture
  // is the one chosen; the second button's value is 2.0f.
  record->VRadioGroupPicture = 1.0f;
  record->PictureButton1Value = 1.0f;
  record->PictureButton2Value = 2.0f;

  record->StateSystemForAHU = 1;
  record->StateSupplyDuct = 1;
  record->StateOutdoorDuct = 1;
  record->StateExtractDuct = 1;
  record->StateExhaustDuct = 1;
  record->SystemForAHUList = nullptr;
  record->SupplyDuctList = nullptr;
  record->OutdoorDuctList = nullptr;
  record->ExtractDuctList = nullptr;
  record->ExhaustDuctList = nullptr;
  record->VSelectedSystemForAHU = 0.0f;
  record->VSelectedSupplyDuct = 0.0f;
  record->VSelectedOutdoorDuct = 0.0f;
  record->VSelectedExtractDuct = 0.0f;
  record->VSelectedExhaustDuct = 0.0f;
  // The system type choices are ints, not floats, and they are persisted that way (kInt in the
  // table).
  record->VSelectedSystemTypeForAHU = 0;
  record->VSelectedSystemTypeSupplyDuct = 0;
  record->VSelectedSystemTypeOutdoorDuct = 0;
  record->VSelectedSystemTypeExtractDuct = 0;
  record->VSelectedSystemTypeExhaustDuct = 0;
  record->StateCommand1 = 1;
  record->StateCommand2 = 1;
  record->StateCommand3 = -3;
  record->MarketAreaID = 0;

  // The identity and note texts, FamilyID to deviceNote, over their whole
  // width.
  ClearRecordBytes(record, offsetof(DlgVar, FamilyID),
                   offsetof(DlgVar, lastCeilingWithoutMountingPlateSelection));
  // The operating point, SupplyAirflowLs to RVoltageExtract, and the sound
  // spectra with their totals, up to LanguageID.
  ClearRecordBytes(record, offsetof(DlgVar, SupplyAirflowLs), offsetof(DlgVar, LanguageID));
  // Runs after both byte clears. The second clear stops at LanguageID, so the language and view
  // values are set here rather than zeroed.
  InitLanguageAndView(record);
  // Any non-null record succeeds.
  return 0;
}

// Releases every list the library allocated into the record. Unlike DlgVar_InitVar, a null record
// is reported but still yields 0, so callers cannot tell the two cases apart by the result.
int C_BLDll2::DlgVar_FreeVar(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR("C_BLDll2::DlgVar_FreeVar() : dlg == NULL", kSource, "C_BLDll2::DlgVar_FreeVar");
    return 0;
  }
  // The lists are named by byte offset, not by reference: the record is packed, so its pointer
  // members may sit misaligned, and the helper works on aligned copies of them.
  FreeListsAt(*this, record,
              {offsetof(DlgVar, UnitTypeList), offsetof(DlgVar, PreHeaterList),
               offsetof(DlgVar, AfterHeaterList), offsetof(DlgVar, InspectionSideList),
               offsetof(DlgVar, SilencerList)});
  // Accessories are an array of items, not a list, so they go through their own release step
  // between the choice lists and the result and system lists.
  FreeAccessoriesAt(*this, record, offsetof(DlgVar, Accessories));
  // The results list and the five ductwork system lists that DlgVar_InitVar also nulls.
  FreeListsAt(*this, record,
              {offsetof(DlgVar, ResultsList), offsetof(DlgVar, SystemForAHUList),
               offsetof(DlgVar, SupplyDuctList), offsetof(DlgVar, OutdoorDuctList),
               offsetof(DlgVar, ExtractDuctList), offsetof(DlgVar, ExhaustDuctList)});
  // Always 0 once the record is present.
  return 0;
}

// Writes the 66 table entries in table order under sourceName and returns the helper's result
// unchanged.
int C_BLDll2::DlgVar_SaveToRegistry(DlgVar* record, const char* sourceName) {
  return SaveRecordToRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}

int C_BLDll2::DlgVar_LoadFromRegistry(DlgVar* record, const char* sourceName) {
  // Loading uses the same table and count as saving, so the two stay symmetric. An entry added to
  // the table is both written and read back with no further change.
  return LoadRecordFromRegistry(record, kPersistedFields, kPersistedFieldCount, sourceName);
}
