#include "MainUIWin/AhuView.h"

#include <cstdio>
#include <string>

#include "MainUIWin/DialogView.h"

namespace {

// A packed record member as a value: the JSON builders take their arguments
// by reference, and a reference must not be bound to a packed member.
template <typename T>
T Value(T member) {
  return member;
}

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

  std::printf("\n%-18s %s\n", "Unit:", ItemText(record->ID).c_str());
  std::printf("%-18s %s\n", "Family:", ItemText(record->FamilyID).c_str());
  std::printf("%-18s %s\n", "Record class:", ItemText(record->ClassID).c_str());
  std::printf("%-18s %s\n", "Model parameters:", ItemText(record->qmdParams).c_str());
  std::vector<const AccessoryItem*> accessories = AccessoryItems(record);
  if (accessories.empty()) std::printf("%-18s (none)\n", "Accessories:");
  bool first = true;
  for (const AccessoryItem* item : accessories) {
    std::printf("%-18s [%c] %s\n", first ? "Accessories:" : "", item->Checked ? 'x' : ' ',
                ItemText(item->Text).c_str());
    first = false;
  }
  std::string message = ItemText(record->DatabaseMessage);
  if (!message.empty()) std::printf("\nDatabase: %s\n", message.c_str());

  std::printf("\nResults\n");
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    std::printf("%s\n", ExpandTabs(ItemText(line->Text)).c_str());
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
  out["identity"] = IdentityToJson(record);
  nlohmann::json accessories = nlohmann::json::array();
  for (const AccessoryItem* item : AccessoryItems(record)) {
    accessories.push_back(
        {{"text", ItemText(item->Text)}, {"checked", item->Checked != 0}});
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
  out["results"] = ResultsToJson(record->ResultsList);
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  return out;
}
