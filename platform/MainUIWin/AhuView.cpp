#include "MainUIWin/AhuView.h"

#include <cstdio>
#include <string>

#include "MainUIWin/DialogView.h"

namespace {

std::string Field(const char* field, std::size_t width) { return ItemText(field, width); }

// A packed record member as a value: the JSON builders take their arguments
// by reference, and a reference must not be bound to a packed member.
template <typename T>
T Value(T member) {
  return member;
}
#define KORRIN_FIELD(record, name) Field((record)->name, sizeof((record)->name))

// Accessories up to the first one without a text.
std::vector<const AccessoryItem*> AccessoryItems(const DlgVar* record) {
  std::vector<const AccessoryItem*> items;
  const AccessoryItem* array = record->Accessories;
  for (const AccessoryItem* item = array; item != nullptr && item->Text[0] != 0; ++item) {
    items.push_back(item);
  }
  return items;
}

}  // namespace

void PrintAhu(C_BLDll* library, const DlgVar* record) {
  std::printf("%s\n\nAir handling unit\n\n", library->GetTitle());
  PrintChoiceList("Unit type:", record->UnitTypeList, record->VSelectedUnitType, true);
  PrintChoiceList("Pre-heater:", record->PreHeaterList, record->VSelectedPreHeater, false);
  PrintChoiceList("After-heater:", record->AfterHeaterList, record->VSelectedAfterHeater, false);
  PrintChoiceList("Inspection side:", record->InspectionSideList, record->VSelectedInspectionSide,
                  false);
  PrintChoiceList("Silencer:", record->SilencerList, record->VSelectedSilencer, false);
  if (record->SystemForAHUList != nullptr) {
    PrintChoiceList("System:", record->SystemForAHUList, record->VSelectedSystemForAHU, true);
    PrintChoiceList("Supply duct:", record->SupplyDuctList, record->VSelectedSupplyDuct, true);
    PrintChoiceList("Outdoor duct:", record->OutdoorDuctList, record->VSelectedOutdoorDuct, true);
    PrintChoiceList("Extract duct:", record->ExtractDuctList, record->VSelectedExtractDuct, true);
    PrintChoiceList("Exhaust duct:", record->ExhaustDuctList, record->VSelectedExhaustDuct, true);
  }

  std::printf("\n%-18s %s\n", "Unit:", KORRIN_FIELD(record, ID).c_str());
  std::printf("%-18s %s\n", "Family:", KORRIN_FIELD(record, FamilyID).c_str());
  std::printf("%-18s %s\n", "Record class:", KORRIN_FIELD(record, ClassID).c_str());
  std::printf("%-18s %s\n", "Model parameters:", KORRIN_FIELD(record, qmdParams).c_str());
  std::vector<const AccessoryItem*> accessories = AccessoryItems(record);
  if (accessories.empty()) std::printf("%-18s (none)\n", "Accessories:");
  bool first = true;
  for (const AccessoryItem* item : accessories) {
    std::printf("%-18s [%c] %s\n", first ? "Accessories:" : "", item->Checked ? 'x' : ' ',
                Field(item->Text, sizeof(item->Text)).c_str());
    first = false;
  }
  std::string message = KORRIN_FIELD(record, DatabaseMessage);
  if (!message.empty()) std::printf("\nDatabase: %s\n", message.c_str());

  std::printf("\nResults\n");
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    std::printf("%s\n", ExpandTabs(Field(line->Text, sizeof(line->Text))).c_str());
  }
}

nlohmann::json AhuToJson(const DlgVar* record) {
  nlohmann::json out;
  out["lists"] = {
      {"unitType", ListToJson(record->UnitTypeList, record->VSelectedUnitType)},
      {"preHeater", ListToJson(record->PreHeaterList, record->VSelectedPreHeater)},
      {"afterHeater", ListToJson(record->AfterHeaterList, record->VSelectedAfterHeater)},
      {"inspectionSide", ListToJson(record->InspectionSideList, record->VSelectedInspectionSide)},
      {"silencer", ListToJson(record->SilencerList, record->VSelectedSilencer)},
      {"system", ListToJson(record->SystemForAHUList, record->VSelectedSystemForAHU)},
      {"supplyDuct", ListToJson(record->SupplyDuctList, record->VSelectedSupplyDuct)},
      {"outdoorDuct", ListToJson(record->OutdoorDuctList, record->VSelectedOutdoorDuct)},
      {"extractDuct", ListToJson(record->ExtractDuctList, record->VSelectedExtractDuct)},
      {"exhaustDuct", ListToJson(record->ExhaustDuctList, record->VSelectedExhaustDuct)},
  };
  out["identity"] = {
      {"classId", KORRIN_FIELD(record, ClassID)},
      {"familyId", KORRIN_FIELD(record, FamilyID)},
      {"familyProductKey", KORRIN_FIELD(record, FamilyProductKey)},
      {"id", KORRIN_FIELD(record, ID)},
      {"productKey", KORRIN_FIELD(record, ProductKey)},
      {"modelParameters", KORRIN_FIELD(record, qmdParams)},
      {"familyNote", KORRIN_FIELD(record, familyNote)},
      {"deviceNote", KORRIN_FIELD(record, deviceNote)},
  };
  nlohmann::json accessories = nlohmann::json::array();
  for (const AccessoryItem* item : AccessoryItems(record)) {
    accessories.push_back(
        {{"text", Field(item->Text, sizeof(item->Text))}, {"checked", item->Checked != 0}});
  }
  out["accessories"] = accessories;
  out["operatingPoint"] = {
      {"supplyFlow", Value(record->SupplyAirflowLs)},
      {"extractFlow", Value(record->ExtractAirflowLs)},
      {"pressureDemand",
       {{"outdoor", Value(record->RPressureDemandOutdoor_Pa)},
        {"supply", Value(record->RPressureDemandSupply_Pa)},
        {"extract", Value(record->RPressureDemandExtract_Pa)},
        {"exhaust", Value(record->RPressureDemandExhaust_Pa)}}},
      {"fanSpeed",
       {{"supply", Value(record->RFanspeedSupply)}, {"extract", Value(record->RFanspeedExtract)}}},
      {"voltage",
       {{"supply", Value(record->RVoltageSupply)}, {"extract", Value(record->RVoltageExtract)}}},
  };
  out["sound"] = {
      {"outdoor", SpectrumToJson(record->RSoundGenerationOutdoor_dB)},
      {"supply", SpectrumToJson(record->RSoundGenerationSupply_dB)},
      {"extract", SpectrumToJson(record->RSoundGenerationExtract_dB)},
      {"exhaust", SpectrumToJson(record->RSoundGenerationExhaust_dB)},
      {"surroundings", SpectrumToJson(record->RSoundGenerationSurround_dB)},
      {"totalA", Value(record->RSoundGenerationTotal_dB)},
  };
  nlohmann::json results = nlohmann::json::array();
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    results.push_back(Field(line->Text, sizeof(line->Text)));
  }
  out["results"] = results;
  out["databaseMessage"] = KORRIN_FIELD(record, DatabaseMessage);
  return out;
}
