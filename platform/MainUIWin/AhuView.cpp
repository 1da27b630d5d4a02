#include "MainUIWin/AhuView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MainUIWin/DialogView.h"
#include "MainUIWin/Notices.h"

namespace {

const char kFlowLabel[] = "(l/s)";
const char kPressureLabel[] = "(Pa)";
const char kOutOfRangeSupply[] = "Supply operation point out of range!";
const char kOutOfRangeExtract[] = "Extract operation point out of range!";

// A packed record member as a value: the JSON builders take their arguments
// by reference, and a reference must not be bound to a packed member.
template <typename T>
T Value(T member) {
  return member;
}

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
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

// One entered number field: its name in the text and JSON output, and its
// unit (null: millimetres).
struct InputField {
  const char* label;
  const char* member;
  const char (&field)[8];
  const DisplayUnit* unit;
};

std::vector<InputField> InputFields(const AhuView& view) {
  const DlgVar* r = view.record;
  return {
      {"Supply flow:", "supplyFlow", r->IEditSupply_LS, view.units.flow},
      {"Extract flow:", "extractFlow", r->IEditExtract_LS, view.units.flow},
      {"Outdoor pressure:", "outdoorPressure", r->IEditOutdoorAir_PA, view.units.pressure},
      {"Supply pressure:", "supplyPressure", r->IEditSupplyAir_PA, view.units.pressure},
      {"Extract pressure:", "extractPressure", r->IEditExtractAir_PA, view.units.pressure},
      {"Exhaust pressure:", "exhaustPressure", r->IEditExhaustAir_PA, view.units.pressure},
      {"Height:", "height", r->IEditHeightFromBottom_MM, nullptr},
  };
}

double FieldValue(const char (&field)[8]) { return std::strtod(ItemText(field).c_str(), nullptr); }

std::string InputText(const InputField& input) {
  if (input.field[0] == 0) return "(not entered)";
  if (input.unit == nullptr) return ItemText(input.field) + " mm";
  return FormatInUnit(FieldValue(input.field), *input.unit) + " " + input.unit->label;
}

nlohmann::json InputJson(const InputField& input) {
  if (input.field[0] == 0) return nullptr;
  if (input.unit == nullptr) return FieldValue(input.field);
  return RoundedInUnit(FieldValue(input.field), *input.unit);
}

// A results line in the user's units: the flow and pressure lines name
// their unit in the label and carry the value after the last tab.
std::string InUserUnits(const std::string& line, const AhuView& view) {
  const struct {
    const char* label;
    const DisplayUnit* unit;
  } kinds[] = {{kFlowLabel, view.units.flow}, {kPressureLabel, view.units.pressure}};
  for (const auto& kind : kinds) {
    const std::size_t at = line.find(kind.label);
    if (at == std::string::npos || kind.unit->base == 1.0) continue;
    std::string out = line.substr(0, at) + "(" + kind.unit->label + ")" +
                      line.substr(at + std::strlen(kind.label));
    const std::size_t tab = out.rfind('\t');
    if (tab == std::string::npos) return out;
    char* end = nullptr;
    const std::string value = out.substr(tab + 1);
    const double number = std::strtod(value.c_str(), &end);
    if (end != value.c_str() && *end == 0) out = out.substr(0, tab + 1) + FormatInUnit(number, *kind.unit);
    return out;
  }
  return line;
}

std::vector<std::string> ResultLines(const AhuView& view) {
  std::vector<std::string> lines;
  for (const ComboListData* line : ListItems(view.record->ResultsList)) {
    lines.push_back(ExpandTabs(InUserUnits(ItemText(line->Text), view)));
  }
  return lines;
}

bool ResultsSay(const DlgVar* record, const char* text) {
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    if (ItemText(line->Text).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string SelectionText(const AhuSelection& selection) {
  std::string text;
  switch (selection.state) {
    case SelectionState::kComplete:
      return "complete";
    case SelectionState::kFamilyNoLongerFits:
      text = "the unit type " + selection.family + " no longer fits: ";
      break;
    default:
      text = std::string(SelectionStateName(selection.state)) + ": ";
      break;
  }
  for (std::size_t i = 0; i < selection.reasons.size(); ++i) {
    text += (i == 0 ? "" : "; ") + selection.reasons[i];
  }
  return text;
}

// Sound levels are shown as whole decibels.
nlohmann::json SpectrumArray(const void* spectrum) {
  nlohmann::json bands = nlohmann::json::array();
  for (float level : SpectrumBands(spectrum)) bands.push_back(Rounded(level, 0));
  return bands;
}

// -1 marks a value the library did not compute.
nlohmann::json Computed(double value, int decimals) {
  if (value < 0) return nullptr;
  return Rounded(value, decimals);
}

nlohmann::json PressureJson(double pascal, const DisplayUnit& unit) {
  if (pascal < 0) return nullptr;
  return RoundedInUnit(pascal, unit);
}

}  // namespace

void PrintAhu(const AhuView& view) {
  const DlgVar* record = view.record;
  const bool selected = view.selection->UnitSelected();
  std::printf("%s\n\nAir handling unit\n\n", view.library->GetTitle());
  for (const InputField& input : InputFields(view)) {
    std::printf("%-18s %s\n", input.label, InputText(input).c_str());
  }
  std::printf("\n");
  PrintChoiceList("Unit type:", record->UnitTypeList, selected ? record->VSelectedUnitType : 0,
                  true);
  if (selected) {
    PrintChoiceList("Pre-heater:", record->PreHeaterList, record->VSelectedPreHeater, false);
    PrintChoiceList("After-heater:", record->AfterHeaterList, record->VSelectedAfterHeater, false);
    PrintChoiceList("Inspection side:", record->InspectionSideList,
                    record->VSelectedInspectionSide, false);
    PrintChoiceList("Silencer:", record->SilencerList, record->VSelectedSilencer, false);
  }
  if (record->SystemForAHUList != nullptr) {
    PrintChoiceList("System:", record->SystemForAHUList, record->VSelectedSystemForAHU, true);
    PrintChoiceList("Supply duct:", record->SupplyDuctList, record->VSelectedSupplyDuct, true);
    PrintChoiceList("Outdoor duct:", record->OutdoorDuctList, record->VSelectedOutdoorDuct, true);
    PrintChoiceList("Extract duct:", record->ExtractDuctList, record->VSelectedExtractDuct, true);
    PrintChoiceList("Exhaust duct:", record->ExhaustDuctList, record->VSelectedExhaustDuct, true);
  }
  std::printf("\n%-18s %s\n", "Selection:", SelectionText(*view.selection).c_str());
  if (!selected) return;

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

  std::printf("\nResults\n");
  for (const std::string& line : ResultLines(view)) std::printf("%s\n", line.c_str());
  std::printf("%-18s %.0f dB(A)\n", "Sound, A-weighted:", Value(record->RSoundGenerationTotal_dB));
}

nlohmann::json AhuToJson(const AhuView& view) {
  const DlgVar* record = view.record;
  const bool selected = view.selection->UnitSelected();
  const DisplayUnit& flow = *view.units.flow;
  const DisplayUnit& pressure = *view.units.pressure;
  nlohmann::json out;
  out["selection"] = {
      {"state", SelectionStateName(view.selection->state)},
      {"unitType", view.selection->family.empty() ? nlohmann::json(nullptr)
                                                  : nlohmann::json(view.selection->family)},
      {"reasons", view.selection->reasons},
  };
  out["units"] = {{"flow", flow.label}, {"pressure", pressure.label}, {"height", "mm"},
                  {"sound", "dB"}};
  nlohmann::json inputs;
  for (const InputField& input : InputFields(view)) inputs[input.member] = InputJson(input);
  inputs["ceilingPlate"] = Value(record->lastCeilingWithoutMountingPlateSelection);
  inputs["ductworkFile"] = ItemText(record->DuctworkSystemFile);
  inputs["database"] = record->VRadioGroupDatabase == 2.0f ? "portal" : "local";
  inputs["databaseFile"] = ItemText(record->ZK_DB_Local_Name);
  inputs["language"] = Value(record->LanguageID);
  out["inputs"] = inputs;

  auto optionList = [selected](const ComboListData* list, float chosen) {
    return selected ? ListToJson(list, chosen) : nlohmann::json::array();
  };
  out["lists"] = {
      {"unitType", ListToJson(record->UnitTypeList, selected ? record->VSelectedUnitType : 0)},
      {"preHeater", optionList(record->PreHeaterList, record->VSelectedPreHeater)},
      {"afterHeater", optionList(record->AfterHeaterList, record->VSelectedAfterHeater)},
      {"inspectionSide", optionList(record->InspectionSideList, record->VSelectedInspectionSide)},
      {"silencer", optionList(record->SilencerList, record->VSelectedSilencer)},
      {"system", ListToJson(record->SystemForAHUList, record->VSelectedSystemForAHU)},
      {"supplyDuct", ListToJson(record->SupplyDuctList, record->VSelectedSupplyDuct)},
      {"outdoorDuct", ListToJson(record->OutdoorDuctList, record->VSelectedOutdoorDuct)},
      {"extractDuct", ListToJson(record->ExtractDuctList, record->VSelectedExtractDuct)},
      {"exhaustDuct", ListToJson(record->ExhaustDuctList, record->VSelectedExhaustDuct)},
  };
  out["databaseFile"] = DatabaseInUse(record);
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  if (!selected) {
    for (const char* member : {"identity", "operatingPoint", "connections", "sound"}) {
      out[member] = nullptr;
    }
    out["accessories"] = nlohmann::json::array();
    out["results"] = nlohmann::json::array();
    return out;
  }

  out["identity"] = {
      {"classId", ItemText(record->ClassID)},
      {"familyId", ItemText(record->FamilyID)},
      {"familyProductKey", ItemText(record->FamilyProductKey)},
      {"id", ItemText(record->ID)},
      {"productKey", ItemText(record->ProductKey)},
      {"modelParameters", ItemText(record->qmdParams)},
      {"familyNote", ItemText(record->familyNote)},
      {"deviceNote", ItemText(record->deviceNote)},
  };
  nlohmann::json accessories = nlohmann::json::array();
  for (const AccessoryItem* item : AccessoryItems(record)) {
    accessories.push_back({{"text", ItemText(item->Text)}, {"checked", item->Checked != 0}});
  }
  out["accessories"] = accessories;
  out["operatingPoint"] = {
      {"fanSpeed",
       {{"supply", Computed(Value(record->RFanspeedSupply), 1)},
        {"extract", Computed(Value(record->RFanspeedExtract), 1)}}},
      {"voltage",
       {{"supply", Computed(Value(record->RVoltageSupply), 0)},
        {"extract", Computed(Value(record->RVoltageExtract), 0)}}},
      {"outOfRange",
       {{"supply", ResultsSay(record, kOutOfRangeSupply)},
        {"extract", ResultsSay(record, kOutOfRangeExtract)}}},
  };
  int size = -1;
  view.library->GetQModelIntParam(record->qmdParams, "D", &size);
  const nlohmann::json sizeJson = size > 0 ? nlohmann::json(size) : nlohmann::json(nullptr);
  const nlohmann::json supplyFlow = InputJson(InputFields(view)[0]);
  const nlohmann::json extractFlow = InputJson(InputFields(view)[1]);
  out["connections"] = {
      {"supply",
       {{"flow", supplyFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandSupply_Pa), pressure)},
        {"size", sizeJson}}},
      {"outdoor",
       {{"flow", supplyFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandOutdoor_Pa), pressure)},
        {"size", sizeJson}}},
      {"extract",
       {{"flow", extractFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandExtract_Pa), pressure)},
        {"size", sizeJson}}},
      {"exhaust",
       {{"flow", extractFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandExhaust_Pa), pressure)},
        {"size", sizeJson}}},
  };
  out["sound"] = {
      {"bandsHz", {63, 125, 250, 500, 1000, 2000, 4000, 8000}},
      {"supply", SpectrumArray(record->RSoundGenerationSupply_dB)},
      {"outdoor", SpectrumArray(record->RSoundGenerationOutdoor_dB)},
      {"extract", SpectrumArray(record->RSoundGenerationExtract_dB)},
      {"exhaust", SpectrumArray(record->RSoundGenerationExhaust_dB)},
      {"surroundings", SpectrumArray(record->RSoundGenerationSurround_dB)},
      {"totalA", Rounded(Value(record->RSoundGenerationTotal_dB), 0)},
  };
  out["results"] = ResultLines(view);
  return out;
}
