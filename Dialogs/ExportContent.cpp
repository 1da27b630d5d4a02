// What the export file says about each product kind: the Block attributes
// and prop elements written by the kind's SetXData, and the values the kind
// hands to the connection writer. Everything comes from the selection record
// as the selection left it; the record is only read.
#include <cmath>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Dialogs/ExportToACAD.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"

namespace {

// The properties are written in English, whatever the dialog's language.
const int16_t kEnglish = 1512;
const char kSoundTitle[] = "63 125 250 500 1k k 4k 8k";

// Switches the text database to English for its life.
class EnglishTexts {
 public:
  explicit EnglishTexts(int handle)
      : handle_(handle), previous_(TextAPI_SetLanguage(handle, kEnglish)) {}
  ~EnglishTexts() { TextAPI_SetLanguage(handle_, previous_); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;

 private:
  int handle_;
  int16_t previous_;
};

bool RefuseNullRecord(const void* record) {
  if (record != nullptr) return false;
  KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", "DlgVar==NULL", "DlgVar==NULL"),
               kExportSource, "SetXData");
  return true;
}

// "Block" and "Connection" numbers have no decimals.
std::string Numbered(const ExportContext& context, const char* word, int n) {
  return word + context.library.Converter.NumberToText(n, -3);
}

// first, followed by ", " and second when second is not empty.
std::string Joined(const std::string& first, const std::string& second) {
  return second.empty() ? first : first + ", " + second;
}

// A room-side product's ductwork system as the export carries it.
struct ExportedSystem {
  int id;    // 0: none
  int type;  // TypeID of the system, -1: none
};

// The record's chosen system (the choice truncated to an ID) when its system
// list offers that ID, else none: 0 with type -1, as a new record has. The
// update rebuilds the list for the device's kind and the ductwork file but
// keeps the choice, so an extract system chosen for an extract device stays
// in the record of a supply device; the dialog then shows no system, and
// the export says the same.
template <class Record>
ExportedSystem ChosenSystem(const Record& record) {
  const int id = TruncatedToInt(record.VSelectedSystem);
  for (const ComboListData* item = record.SystemList; item != nullptr && item->Value != NULLFLOAT;
       ++item) {
    if (TruncatedToInt(item->Value) == id) return {id, record.VSelectedSystemType};
  }
  return {0, -1};
}

// The attributes every room-side Block begins with.
template <class Record>
void SetRoomSideBlockStart(const ExportContext& context, xml::Element block, const Record& record,
                           int n) {
  const ExportedSystem system = ChosenSystem(record);
  block.SetAttribute("id", Numbered(context, "Block", n));
  block.SetAttribute("zk_system", system.id);
  block.SetAttribute("zk_system_type", system.type);
  block.SetAttribute("IEditHeightAdjustment_MM", FixedFieldText(record.IEditHeightAdjustment_MM));
}

// Writes the room-side properties QPDClass, Name, Description and Note of a
// connection part or distribution box.
template <class Record>
void SetPartProperties(const ExportContext& context, xml::Element block, const Record& record,
                       const char* nameInfo) {
  SetXData_Property(context, block, "QPDClass", FixedFieldText(record.ClassID).c_str(), "", "");
  SetXData_Property(context, block, "Name", FixedFieldText(record.ID).c_str(), nameInfo, "");
  SetXData_Property(
      context, block, "Description",
      Joined(FixedFieldText(record.deviceDescription), FixedFieldText(record.familyDescription))
          .c_str(),
      "Description", "");
  SetXData_Property(context, block, "Note",
                    Joined(FixedFieldText(record.deviceNote), FixedFieldText(record.familyNote))
                        .c_str(),
                    "Note", "");
}

// A spectrum member of a record, copied out: the records are byte-packed,
// so a member's floats are never read through a float pointer.
Spectrum CopySpectrum(const void* member) {
  Spectrum copy;
  std::memcpy(copy.data(), member, sizeof(float) * copy.size());
  return copy;
}
#define KORRIN_SPECTRUM_OF(member) CopySpectrum(static_cast<const void*>(&(member)))

template <class Record>
ConnectionInputs RoomSideConnectionInputs(const Record& record) {
  ConnectionInputs inputs;
  inputs.modelParameters = FixedFieldText(record.qmdParams);
  inputs.airHandlingUnit = false;
  const ExportedSystem system = ChosenSystem(record);
  inputs.systemIds[0] = system.id;
  inputs.systemTypeIds[0] = system.type;
  return inputs;
}

}  // namespace

// --- Air handling unit ---

int SetXData(const ExportContext& context, xml::Element block, const DlgVar* record, int n) {
  if (RefuseNullRecord(record)) return -1;
  BL_Converter& converter = context.library.Converter;
  block.SetAttribute("id", Numbered(context, "Block", n));
  block.SetAttribute("zk_system", TruncatedToInt(record->VSelectedSystemForAHU));
  block.SetAttribute("zk_system_type", static_cast<int>(record->VSelectedSystemTypeForAHU));
  block.SetAttribute("IEditHeightAdjustment_MM", FixedFieldText(record->IEditHeightFromBottom_MM));

  EnglishTexts english(context.library.TextHandle);
  // Sizes are whole numbers; a missing one stays missing (an empty text).
  const auto whole = [&](double value) {
    return converter.NumberToText(value == NULLDOUBLE ? value : std::trunc(value), -3);
  };
  const double total = record->RSoundGenerationTotal_dB;
  const Spectrum surround = KORRIN_SPECTRUM_OF(record->RSoundGenerationSurround_dB);
  struct Property {
    const char* id;
    std::string text;
    const char* info;
    const char* units;
  };
  const Property properties[] = {
      {"QPDClass", FixedFieldText(record->ClassID), "", ""},
      {"Description", "Korrin air handling unit", "Description of unit", ""},
      {"Name", FixedFieldText(record->ID), "Name of unit", ""},
      {"SupplySize", whole(record->RFanspeedSupply), "Supply size", ""},
      {"ExtractSize", whole(record->RFanspeedExtract), "Extract size", ""},
      {"SupplyAirFlow", converter.NumberToText(record->SupplyAirflowLs, 8000), "Supply air flow",
       "l/s"},
      {"ExtractAirFlow", converter.NumberToText(record->ExtractAirflowLs, 8000),
       "Extract  air flow", "l/s"},
      {"SupplyPressureDrop",
       converter.NumberToText(record->RPressureDemandOutdoor_Pa + record->RPressureDemandSupply_Pa,
                              8006),
       "Final pressure drop, supply", "Pa"},
      {"ExtractPressureDrop",
       converter.NumberToText(record->RPressureDemandExtract_Pa + record->RPressureDemandExhaust_Pa,
                              8006),
       "Final pressure drop, extract", "Pa"},
      {"SoundTitle", kSoundTitle, "Octave band", ""},
  };
  for (const Property& p : properties) {
    SetXData_Property(context, block, p.id, p.text.c_str(), p.info, p.units);
  }
  SetXData_Spectrum(context, block, "SoundGeneration", surround.data(), "To surroundings", "dB");
  SetXData_Property(context, block, "SoundSurroundingTotal",
                    converter.NumberToText(total == NULLDOUBLE ? 0.0 : total, 8012).c_str(),
                    "To surroundings", "dB");
  return 0;
}

ConnectionInputs ExportConnectionInputs(const DlgVar& record) {
  ConnectionInputs inputs;
  inputs.modelParameters = FixedFieldText(record.qmdParams);
  inputs.airHandlingUnit = true;
  const float ducts[4] = {record.VSelectedSupplyDuct, record.VSelectedExtractDuct,
                          record.VSelectedExhaustDuct, record.VSelectedOutdoorDuct};
  const int types[4] = {record.VSelectedSystemTypeSupplyDuct, record.VSelectedSystemTypeExtractDuct,
                        record.VSelectedSystemTypeExhaustDuct,
                        record.VSelectedSystemTypeOutdoorDuct};
  for (int k = 0; k < 4; ++k) {
    inputs.systemIds[k] = TruncatedToInt(ducts[k]);
    inputs.systemTypeIds[k] = types[k];
  }
  inputs.supplyFlow = record.SupplyAirflowLs;
  inputs.extractFlow = record.ExtractAirflowLs;
  inputs.pressures[0] = record.RPressureDemandSupply_Pa;
  inputs.pressures[1] = record.RPressureDemandExtract_Pa;
  inputs.pressures[2] = record.RPressureDemandExhaust_Pa;
  inputs.pressures[3] = record.RPressureDemandOutdoor_Pa;
  inputs.soundGeneration[0] = KORRIN_SPECTRUM_OF(record.RSoundGenerationSupply_dB);
  inputs.soundGeneration[1] = KORRIN_SPECTRUM_OF(record.RSoundGenerationExtract_dB);
  inputs.soundGeneration[2] = KORRIN_SPECTRUM_OF(record.RSoundGenerationExhaust_dB);
  inputs.soundGeneration[3] = KORRIN_SPECTRUM_OF(record.RSoundGenerationOutdoor_dB);
  inputs.soundAttenuation[0] = KORRIN_SPECTRUM_OF(record.RSoundAttenuationSupply_dB);
  inputs.soundAttenuation[1] = KORRIN_SPECTRUM_OF(record.RSoundAttenuationExtract_dB);
  inputs.soundAttenuation[2] = KORRIN_SPECTRUM_OF(record.RSoundAttenuationExhaust_dB);
  inputs.soundAttenuation[3] = KORRIN_SPECTRUM_OF(record.RSoundAttenuationOutdoor_dB);
  return inputs;
}

// --- Air terminal device ---

int SetXData(const ExportContext& context, xml::Element block,
             const AirTerminalDeviceDlgVar* record, int n) {
  if (RefuseNullRecord(record)) return -1;
  SetRoomSideBlockStart(context, block, *record, n);
  std::string database = FixedFieldText(record->ZK_DB_Internet_Name);
  if (database.empty()) database = FixedFieldText(record->ZK_DB_Local_Name);
  block.SetAttribute("DatabaseAddress", database);
  const int orientation = TruncatedToInt(record->ConnectionOrientationLRUDValue);
  block.SetAttribute("Orientation", orientation == 5   ? "RIGHT"
                                    : orientation == 6 ? "UP"
                                    : orientation == 7 ? "DOWN"
                                                       : "LEFT");
  block.SetAttribute("SupplyAirFlow", FixedFieldText(record->IEditSupply_l_s));
  block.SetAttribute("UserCode", FixedFieldText(record->IEditUserCode));
  const std::string classId = FixedFieldText(record->ClassID);
  block.SetAttribute("QPDClass", classId);
  block.SetAttribute("Name", FixedFieldText(record->ID));

  EnglishTexts english(context.library.TextHandle);
  block.SetAttribute("ClassName", classId == "AED" ? "dExtractType" : "dSupplyType");
  const std::string family = FixedFieldText(record->FamilyID);
  const char* description = family.compare(0, 6, "LUMA-D") == 0    ? "Luma-D 80mm"
                            : family.compare(0, 7, "LUMAi-D") == 0 ? "Lumai-D 80mm"
                                                                   : "Luma-D";
  SetXData_Property(context, block, "Name", FixedFieldText(record->ID).c_str(),
                    "Air terminal device", "");
  SetXData_Property(context, block, "Description", "", description, "");
  SetXData_Property(context, block, "Note",
                    Joined(FixedFieldText(record->deviceNote), FixedFieldText(record->familyNote))
                        .c_str(),
                    "Note", "");
  return 0;
}

ConnectionInputs ExportConnectionInputs(const AirTerminalDeviceDlgVar& record) {
  return RoomSideConnectionInputs(record);
}

// --- Connection part ---

int SetXData(const ExportContext& context, xml::Element block, const ConnectionPartDlgVar* record,
             int n) {
  if (RefuseNullRecord(record)) return -1;
  SetRoomSideBlockStart(context, block, *record, n);
  EnglishTexts english(context.library.TextHandle);
  SetPartProperties(context, block, *record, "Connection part");
  return 0;
}

ConnectionInputs ExportConnectionInputs(const ConnectionPartDlgVar& record) {
  return RoomSideConnectionInputs(record);
}

// --- Distribution box ---

int SetXData(const ExportContext& context, xml::Element block,
             const DistributionBoxDlgVar* record, int n) {
  if (RefuseNullRecord(record)) return -1;
  SetRoomSideBlockStart(context, block, *record, n);
  EnglishTexts english(context.library.TextHandle);
  SetPartProperties(context, block, *record, "Distribution box");
  SetXData_Property(context, block, "SoundTitle", kSoundTitle, "Octave band", "");
  const Spectrum attenuation = KORRIN_SPECTRUM_OF(record->RSoundAttenuation_dB);
  SetXData_Spectrum(context, block, "SoundAttenuation", attenuation.data(), "", "dB");
  return 0;
}

ConnectionInputs ExportConnectionInputs(const DistributionBoxDlgVar& record) {
  ConnectionInputs inputs = RoomSideConnectionInputs(record);
  for (std::optional<Spectrum>& spectrum : inputs.soundAttenuation) {
    spectrum = KORRIN_SPECTRUM_OF(record.RSoundAttenuation_dB);
  }
  return inputs;
}
