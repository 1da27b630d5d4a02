#include "MainUIWin/RoomSideView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MainUIWin/AtdView.h"
#include "MainUIWin/DialogControls.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/RoomSideSystem.h"

namespace {

// A packed record member as a value, for the JSON builders.
template <typename T>
T Value(T member) {
  return member;
}

const int kConnectionPartConnections = 2;
const int kDistributionBoxConnections = 15;

struct Connections {
  int32_t states[kDistributionBoxConnections];
  bool plugged[kDistributionBoxConnections];
  int count;
};

Connections PartConnections(const ConnectionPartDlgVar* record) {
  Connections c{};
  c.count = kConnectionPartConnections;
  c.states[0] = record->StateConnectionP2;
  c.states[1] = record->StateConnectionP3;
  for (int i = 0; i < c.count; ++i) c.plugged[i] = record->PluggedConnections[i];
  return c;
}

Connections BoxConnections(const DistributionBoxDlgVar* record) {
  Connections c{};
  c.count = kDistributionBoxConnections;
  std::memcpy(c.states, record->StateConnections, sizeof(c.states));
  for (int i = 0; i < c.count; ++i) c.plugged[i] = record->PluggedConnections[i];
  return c;
}

// "P2 open, P3 plugged"; "none" when the product has none.
std::string ConnectionsText(const Connections& c) {
  std::string text;
  for (int i = 0; i < c.count; ++i) {
    if (c.states[i] != 1) continue;
    text += (text.empty() ? "" : ", ") + ConnectionName(i) + (c.plugged[i] ? " plugged" : " open");
  }
  return text.empty() ? "none" : text;
}

nlohmann::json ConnectionsToJson(const Connections& c) {
  nlohmann::json out = nlohmann::json::array();
  for (int i = 0; i < c.count; ++i) {
    if (c.states[i] != 1) continue;
    out.push_back({{"name", ConnectionName(i)}, {"plugged", c.plugged[i]}});
  }
  return out;
}

std::string WholeNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.0f", value);
  return text;
}

// The collar length line: the value, the model's range, and when the typed
// length was changed, from what and why.
std::string CollarText(const std::string& value, const CollarReport& collar) {
  const std::string text = value + " mm";
  if (!collar.range.known) return text + " (the product's model gives no limits)";
  const std::string range =
      WholeNumber(collar.range.minimum) + " to " + WholeNumber(collar.range.maximum) + " mm";
  if (collar.typed.empty() || collar.typed == value) {
    return text + " (the model allows " + range + ")";
  }
  const double typed = std::atof(collar.typed.c_str());
  if (typed == 0) return text + " (the product's own length; the model allows " + range + ")";
  const bool shorter = typed < collar.range.minimum;
  return text + " (" + collar.typed + " mm typed is " + (shorter ? "shorter" : "longer") +
         " than the model allows, " + range + ": held at the " +
         (shorter ? "shortest" : "longest") + ")";
}

void PrintHeader(C_BLDll* library, const char* kind) {
  std::printf("%s\n\n%s\n\n", library->GetTitle(), kind);
}

template <class Record>
void PrintIdentityAndResults(const Record* record, const std::string& accessories,
                             const std::string& obstacle) {
  std::printf("\n%-18s %s\n", "Device:", ItemText(record->ID).c_str());
  std::printf("%-18s %s\n", "Record class:", ItemText(record->ClassID).c_str());
  std::printf("%-18s %s\n", "Model parameters:", ItemText(record->qmdParams).c_str());
  std::printf("%-18s %s\n", "Accessories:", accessories.c_str());
  const std::string message = ItemText(record->DatabaseMessage);
  if (!message.empty()) std::printf("\nDatabase: %s\n", message.c_str());
  std::printf("\nResults\n");
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    std::printf("%s\n", ExpandTabs(ItemText(line->Text)).c_str());
  }
  if (obstacle.empty()) {
    std::printf("\n%-18s ready\n", "Placement:");
  } else {
    std::printf("\n%-18s not possible: %s\n", "Placement:", obstacle.c_str());
  }
}

template <class Record>
void PrintHeights(const Record* record) {
  std::printf("%-18s top %s, connection %s, bottom %s\n",
              "Heights (mm):", ItemText(record->IHeightTop_mm).c_str(),
              ItemText(record->IHeightConnection_mm).c_str(),
              ItemText(record->IHeightBottom_mm).c_str());
}

template <class Record>
nlohmann::json CommonJson(const Record* record, const Connections& connections,
                          const std::string& obstacle) {
  nlohmann::json out;
  out["lists"] = {
      {"deviceType", ListToJson(record->DeviceTypeList, record->DeviceTypeValue)},
      {"system", ListToJson(record->SystemList, record->VSelectedSystem)},
  };
  out["inputs"] = {
      {"heightTop", ItemText(record->IHeightTop_mm)},
      {"heightConnection", ItemText(record->IHeightConnection_mm)},
      {"heightBottom", ItemText(record->IHeightBottom_mm)},
  };
  AddRecordInputsToJson(record, &out);
  out["identity"] = IdentityToJson(record);
  out["identity"]["deviceDescription"] = ItemText(record->deviceDescription);
  out["identity"]["familyDescription"] = ItemText(record->familyDescription);
  out["systemType"] = ShownSystemType(record);
  out["connections"] = ConnectionsToJson(connections);
  out["results"] = ResultsToJson(record->ResultsList);
  out["state"] = obstacle.empty() ? "complete" : "incomplete";
  out["placementObstacles"] =
      obstacle.empty() ? nlohmann::json::array() : nlohmann::json::array({obstacle});
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  return out;
}

std::string Obstacle(int32_t placement, const Connections& c) {
  return ConnectionObstacle(placement, c.states, c.count);
}

// The octave bands of the attenuation, 63 Hz to 8 kHz.
const int kBands = 8;
const char* const kBandNames[kBands] = {"63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                        "1 kHz", "2 kHz",  "4 kHz",  "8 kHz"};

// The record's attenuation per band, dB (the packed array read byte-wise).
std::vector<float> Attenuation(const DistributionBoxDlgVar* record) {
  float spectrum[10];
  std::memcpy(spectrum, record->RSoundAttenuation_dB, sizeof(spectrum));
  return std::vector<float>(spectrum, spectrum + kBands);
}

// The reduction box as the accessory list shows it.
std::string ReductionBoxText(const DistributionBoxDlgVar* record) {
  const AccessoryItem* items = record->Accessories;
  if (items == nullptr || items[0].Text[0] == '\0') return "(none)";
  return ItemText(items[0].Text) +
         (record->ReductionBoxSelected ? ": chosen" : ": offered, not chosen");
}

}  // namespace

std::string ConnectionObstacle(int32_t placementState, const int32_t* states, int count) {
  if (placementState == 1) return "";
  for (int i = 0; i < count; ++i) {
    if (states[i] == 1) return "every connection is plugged (--plug none opens them)";
  }
  return "the product has no connections to join";
}

void PrintConnectionPart(C_BLDll* library, const ConnectionPartDlgVar* record,
                         const CollarReport& collar) {
  PrintHeader(library, "Connection part");
  PrintChoiceList("Device type:", record->DeviceTypeList, record->DeviceTypeValue, false);
  PrintChoiceList("System:", record->SystemList, record->VSelectedSystem, true);
  std::printf("%-18s %s\n",
              "Orientation:", OrientationName(record->ConnectionOrientationLRUDValue).c_str());
  PrintHeights(record);
  std::printf("%-18s %s\n",
              "Collar length:", CollarText(ItemText(record->ICollarLength_mm), collar).c_str());
  const Connections connections = PartConnections(record);
  std::printf("%-18s %s\n", "Connections:", ConnectionsText(connections).c_str());
  PrintIdentityAndResults(record, "(none)", Obstacle(record->StateCommand1, connections));
}

nlohmann::json ConnectionPartToJson(const ConnectionPartDlgVar* record,
                                    const CollarReport& collar) {
  const Connections connections = PartConnections(record);
  nlohmann::json out =
      CommonJson(record, connections, Obstacle(record->StateCommand1, connections));
  out["inputs"]["orientation"] = OrientationName(record->ConnectionOrientationLRUDValue);
  const std::string value = ItemText(record->ICollarLength_mm);
  out["collarLength"] = {
      {"value", std::atoi(value.c_str())},
      {"typed", collar.typed.empty() ? nlohmann::json() : nlohmann::json(collar.typed)},
      {"corrected", !collar.typed.empty() && collar.typed != value}};
  if (collar.range.known) {
    out["collarLength"]["minimum"] = collar.range.minimum;
    out["collarLength"]["maximum"] = collar.range.maximum;
  }
  out["accessories"] = nlohmann::json::array();
  out["controls"] = ConnectionPartControls(record);
  return out;
}

void PrintDistributionBox(C_BLDll* library, const DistributionBoxDlgVar* record) {
  PrintHeader(library, "Distribution box");
  PrintChoiceList("Device type:", record->DeviceTypeList, record->DeviceTypeValue, false);
  PrintChoiceList("System:", record->SystemList, record->VSelectedSystem, true);
  std::printf("%-18s %s\n",
              "Orientation:", OrientationName(record->ConnectionOrientationLRValue).c_str());
  std::printf("%-18s %s%s\n", "F switch:", record->ConnectionOrientationFValue ? "on" : "off",
              record->StateConnectionOrientationF == 1 ? "" : " (fixed for this type)");
  std::printf("%-18s %s\n", "Fl switch:", record->ConnectionOrientationFlValue ? "on" : "off");
  PrintHeights(record);
  const Connections connections = BoxConnections(record);
  std::printf("%-18s %s\n", "Connections:", ConnectionsText(connections).c_str());
  const std::vector<float> bands = Attenuation(record);
  std::string levels;
  for (int band = 0; band < kBands; ++band) {
    char text[48];
    std::snprintf(text, sizeof(text), "%s%s %g", band == 0 ? "" : ", ", kBandNames[band],
                  static_cast<double>(bands[static_cast<std::size_t>(band)]));
    levels += text;
  }
  std::printf("%-18s %s\n", "Attenuation (dB):", levels.c_str());
  PrintIdentityAndResults(record, ReductionBoxText(record),
                          Obstacle(record->StateCommand1, connections));
}

nlohmann::json DistributionBoxToJson(const DistributionBoxDlgVar* record) {
  const Connections connections = BoxConnections(record);
  nlohmann::json out =
      CommonJson(record, connections, Obstacle(record->StateCommand1, connections));
  out["inputs"]["orientation"] = OrientationName(record->ConnectionOrientationLRValue);
  out["inputs"]["f"] = Value(record->ConnectionOrientationFValue);
  out["inputs"]["fEnabled"] = record->StateConnectionOrientationF == 1;
  out["inputs"]["fl"] = Value(record->ConnectionOrientationFlValue);
  out["inputs"]["reductionBox"] = Value(record->ReductionBoxSelected);
  out["attenuation"] = {{"bandsHz", {63, 125, 250, 500, 1000, 2000, 4000, 8000}},
                        {"dB", Attenuation(record)}};
  out["accessories"] = nlohmann::json::array();
  const AccessoryItem* items = record->Accessories;
  if (items != nullptr && items[0].Text[0] != '\0') {
    out["accessories"].push_back(
        {{"text", ItemText(items[0].Text)}, {"checked", items[0].Checked}});
  }
  out["controls"] = DistributionBoxControls(record);
  return out;
}
