#include "MainUIWin/AhuView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MainUIWin/DialogControls.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/Notices.h"
#include "PressureLib/FlowData.h"
#include "UtilityLib/TextAPI.h"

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

// Accessories up to the first one without a text.
std::vector<const AccessoryItem*> AccessoryItems(const DlgVar* record) {
  std::vector<const AccessoryItem*> items;
  const AccessoryItem* array = record->Accessories;
  for (const AccessoryItem* item = array; item != nullptr && item->Text[0] != 0; ++item) {
    items.push_back(item);
  }
  return items;
}

// The plate is the one accessory of a unit. The library ticks a built-in
// plate even when the user declined it, and leaves it out of the model
// parameters then; it is shown as the model parameters carry it. A plate
// the unit does not have is never ticked, although the model parameters
// carry it when it was chosen: the command says so.
bool ShownTicked(const AhuView& view, const AccessoryItem* item) {
  return item->Checked != 0 && !view.builtIn.plateDeclined;
}

// Text numbers of the labels of the text output (the command line's own
// texts in the text database, in the language the record selects).
const int kTextAirHandlingUnit = 10069;
enum LabelText {
  kTextUnitType = 20008, kTextPreHeater, kTextAfterHeater, kTextInspectionSide, kTextSilencer,
  kTextSystem, kTextSupplyDuct, kTextOutdoorDuct, kTextExtractDuct, kTextExhaustDuct,
  kTextSelection, kTextUnit, kTextFamily, kTextRecordClass, kTextModelParameters,
  kTextAccessories, kTextResults, kTextSoundAWeighted, kTextNotEntered, kTextNone,
};

// A text of the text database in the current language.
std::string Text(const AhuView& view, int number) { return FrontEndText(view.library, number); }
// A label of the text output: its text, a colon, padded to the column.
std::string Label(const AhuView& view, int number) { return FrontEndLabel(view.library, number); }

// One entered number field: its name in the text and JSON output, and its
// unit (null: millimetres).
struct InputField {
  int label;  // text number of its label
  const char* member;
  const char (&field)[8];
  const DisplayUnit* unit;
};

std::vector<InputField> InputFields(const AhuView& view) {
  const DlgVar* r = view.record;
  return {
      {20001, "supplyFlow", r->IEditSupply_LS, view.units.flow},
      {20002, "extractFlow", r->IEditExtract_LS, view.units.flow},
      {20003, "outdoorPressure", r->IEditOutdoorAir_PA, view.units.pressure},
      {20004, "supplyPressure", r->IEditSupplyAir_PA, view.units.pressure},
      {20005, "extractPressure", r->IEditExtractAir_PA, view.units.pressure},
      {20006, "exhaustPressure", r->IEditExhaustAir_PA, view.units.pressure},
      {20007, "height", r->IEditHeightFromBottom_MM, nullptr},
  };
}

double FieldValue(const char (&field)[8]) { return std::strtod(ItemText(field).c_str(), nullptr); }

std::string InputText(const AhuView& view, const InputField& input) {
  if (input.field[0] == 0) return Text(view, kTextNotEntered);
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

// The state in the words of the output's language (the JSON keeps the
// English keywords of SelectionStateName).
int StateText(SelectionState state) {
  switch (state) {
    case SelectionState::kComplete:
      return kWordStateComplete;
    case SelectionState::kIncomplete:
      return kWordStateIncomplete;
    case SelectionState::kNoUnitChosen:
      return kWordStateNoUnitChosen;
    case SelectionState::kNoUnitFits:
      return kWordStateNoUnitFits;
    case SelectionState::kFamilyNoLongerFits:
      return kWordStateFamilyNoLongerFits;
  }
  return kWordStateIncomplete;
}

std::string SelectionText(const AhuView& view) {
  const AhuSelection& selection = *view.selection;
  std::string text;
  switch (selection.state) {
    case SelectionState::kComplete:
      return Text(view, kWordStateComplete);
    case SelectionState::kFamilyNoLongerFits:
      text = FillIn(Text(view, kWordUnitTypeNoLongerFits), {selection.family}) + ": ";
      break;
    default:
      text = Text(view, StateText(selection.state)) + ": ";
      break;
  }
  for (std::size_t i = 0; i < selection.reasons.size(); ++i) {
    text += (i == 0 ? "" : "; ") + selection.reasons[i];
  }
  return text;
}

// Sound levels are shown as whole decibels, rounded as the results text and
// the diagrams print them ("%.0f"), so the three always agree.
nlohmann::json SpectrumArray(const void* spectrum) {
  nlohmann::json bands = nlohmann::json::array();
  for (float level : SpectrumBands(spectrum)) bands.push_back(RoundedAsPrinted(level, 0));
  return bands;
}

// The A-weighted total of a connection's spectrum, as its sound diagram
// shows it; null when the connection has no sound (no operating point).
nlohmann::json TotalA(const void* spectrum) {
  const std::vector<float> bands = SpectrumBands(spectrum);
  const float total = qpca_LpA(bands.data());
  return total > 0 ? nlohmann::json(RoundedAsPrinted(total, 0)) : nlohmann::json(nullptr);
}

// -1 marks a value the library did not compute.
nlohmann::json Computed(double value, int decimals) {
  if (value < 0) return nullptr;
  return RoundedAsPrinted(value, decimals);
}

// A pressure demand is computed together with its fan's speed, and only
// then: a fan speed of -1 marks both as not computed. A computed demand may
// be negative (the far side's pressure exceeds what the fan's step
// delivers), so its own sign says nothing about it.
nlohmann::json PressureJson(double pascal, double fanSpeed, const DisplayUnit& unit) {
  if (fanSpeed < 0) return nullptr;
  return RoundedInUnit(pascal, unit);
}

}  // namespace

void PrintAhuInputs(const AhuView& view) {
  std::printf("%s\n\n%s\n\n", view.library->GetTitle(), Text(view, kTextAirHandlingUnit).c_str());
  for (const InputField& input : InputFields(view)) {
    std::printf("%s %s\n", Label(view, input.label).c_str(), InputText(view, input).c_str());
  }
}

void PrintAhu(const AhuView& view) {
  const DlgVar* record = view.record;
  const bool selected = view.selection->UnitSelected();
  const std::string none = Text(view, kTextNone);
  PrintAhuInputs(view);
  std::printf("\n");
  PrintChoiceList(Text(view, kTextUnitType) + ":", record->UnitTypeList,
                  selected ? record->VSelectedUnitType : 0, true, none);
  const struct {
    int label;
    const ComboListData* list;
    float chosen;
    bool showValues;
  } lists[] = {
      {kTextPreHeater, record->PreHeaterList, record->VSelectedPreHeater, false},
      {kTextAfterHeater, record->AfterHeaterList, record->VSelectedAfterHeater, false},
      {kTextInspectionSide, record->InspectionSideList, record->VSelectedInspectionSide, false},
      {kTextSilencer, record->SilencerList, record->VSelectedSilencer, false},
      {kTextSystem, record->SystemForAHUList, record->VSelectedSystemForAHU, true},
      {kTextSupplyDuct, record->SupplyDuctList, record->VSelectedSupplyDuct, true},
      {kTextOutdoorDuct, record->OutdoorDuctList, record->VSelectedOutdoorDuct, true},
      {kTextExtractDuct, record->ExtractDuctList, record->VSelectedExtractDuct, true},
      {kTextExhaustDuct, record->ExhaustDuctList, record->VSelectedExhaustDuct, true},
  };
  for (const auto& list : lists) {
    // The option lists belong to the selected unit; the system and duct
    // lists appear when a ductwork system file is named.
    const bool option = !list.showValues;
    if (option ? !selected : record->SystemForAHUList == nullptr) continue;
    PrintChoiceList(Text(view, list.label) + ":", list.list, list.chosen, list.showValues, none);
  }
  std::printf("\n%s %s\n", Label(view, kTextSelection).c_str(),
              SelectionText(view).c_str());
  if (!selected) return;

  const struct {
    int label;
    std::string value;
  } identity[] = {
      {kTextUnit, ItemText(record->ID)},
      {kTextFamily, ItemText(record->FamilyID)},
      {kTextRecordClass, ItemText(record->ClassID)},
      {kTextModelParameters, ItemText(record->qmdParams)},
  };
  std::printf("\n");
  for (const auto& line : identity) {
    std::printf("%s %s\n", Label(view, line.label).c_str(), line.value.c_str());
  }
  std::vector<const AccessoryItem*> accessories = AccessoryItems(record);
  if (accessories.empty()) std::printf("%s %s\n", Label(view, kTextAccessories).c_str(), none.c_str());
  bool first = true;
  for (const AccessoryItem* item : accessories) {
    std::printf("%s [%c] %s\n", first ? Label(view, kTextAccessories).c_str() : PaddedLabel("").c_str(),
                ShownTicked(view, item) ? 'x' : ' ', ItemText(item->Text).c_str());
    first = false;
  }

  std::printf("\n%s\n", Text(view, kTextResults).c_str());
  for (const std::string& line : ResultLines(view)) std::printf("%s\n", line.c_str());
  std::printf("%s %.0f dB(A)\n", Label(view, kTextSoundAWeighted).c_str(),
              Value(record->RSoundGenerationTotal_dB));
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
  inputs["flowUnit"] = flow.keyword;
  inputs["pressureUnit"] = pressure.keyword;
  inputs["ceilingPlate"] = Value(record->lastCeilingWithoutMountingPlateSelection);
  out["inputs"] = inputs;
  AddRecordInputsToJson(record, &out);

  auto optionList = [selected](const ComboListData* list, float chosen) {
    return selected ? ListToJson(list, chosen) : nlohmann::json::array();
  };
  if (!view.withoutLists) {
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
  }
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  out["controls"] = AhuControls(record);
  if (!selected) {
    for (const char* member : {"identity", "operatingPoint", "connections", "sound"}) {
      out[member] = nullptr;
    }
    out["accessories"] = nlohmann::json::array();
    out["builtInDeclined"] = nlohmann::json::array();
    out["chosenMissing"] = nlohmann::json::array();
    out["results"] = nlohmann::json::array();
    return out;
  }

  out["identity"] = IdentityToJson(record);
  nlohmann::json accessories = nlohmann::json::array();
  for (const AccessoryItem* item : AccessoryItems(record)) {
    accessories.push_back({{"text", ItemText(item->Text)},
                           {"checked", ShownTicked(view, item)},
                           {"builtIn", view.builtIn.plate}});
  }
  out["accessories"] = accessories;
  out["builtInDeclined"] = view.builtIn.declined;
  nlohmann::json missing = nlohmann::json::array();
  for (const MissingOption& option : view.builtIn.missing) {
    missing.push_back({{"text", option.name}, {"inModelParameters", option.inModelParameters}});
  }
  out["chosenMissing"] = missing;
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
        {"pressureDemand", PressureJson(Value(record->RPressureDemandSupply_Pa),
                                           Value(record->RFanspeedSupply), pressure)},
        {"size", sizeJson}}},
      {"outdoor",
       {{"flow", supplyFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandOutdoor_Pa),
                                           Value(record->RFanspeedSupply), pressure)},
        {"size", sizeJson}}},
      {"extract",
       {{"flow", extractFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandExtract_Pa),
                                           Value(record->RFanspeedExtract), pressure)},
        {"size", sizeJson}}},
      {"exhaust",
       {{"flow", extractFlow},
        {"pressureDemand", PressureJson(Value(record->RPressureDemandExhaust_Pa),
                                           Value(record->RFanspeedExtract), pressure)},
        {"size", sizeJson}}},
  };
  out["sound"] = {
      {"bandsHz", {63, 125, 250, 500, 1000, 2000, 4000, 8000}},
      {"supply", SpectrumArray(record->RSoundGenerationSupply_dB)},
      {"outdoor", SpectrumArray(record->RSoundGenerationOutdoor_dB)},
      {"extract", SpectrumArray(record->RSoundGenerationExtract_dB)},
      {"exhaust", SpectrumArray(record->RSoundGenerationExhaust_dB)},
      {"surroundings", SpectrumArray(record->RSoundGenerationSurround_dB)},
      {"totalA", RoundedAsPrinted(Value(record->RSoundGenerationTotal_dB), 0)},
      {"connectionTotalsA",
       {{"supply", TotalA(record->RSoundGenerationSupply_dB)},
        {"outdoor", TotalA(record->RSoundGenerationOutdoor_dB)},
        {"extract", TotalA(record->RSoundGenerationExtract_dB)},
        {"exhaust", TotalA(record->RSoundGenerationExhaust_dB)}}},
  };
  out["results"] = ResultLines(view);
  return out;
}
