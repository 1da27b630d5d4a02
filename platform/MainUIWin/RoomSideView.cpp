/*
 * Turns a connection part or distribution box record into its text report and its JSON, reading
 * packed record fields into plain values first. Both kinds copy their connection states and plug
 * flags into one Connections value sized for the box's fifteen. The connection line, the JSON list
 * and the placement obstacle all come from that value. Templates over the record type share the
 * common text and JSON blocks. Each kind then adds its own inputs: the connection part its collar
 * length with the model's range, the distribution box its F and Fl switches, attenuation bands and
 * reduction box.
 */
#include "MainUIWin/RoomSideView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MainUIWin/AtdView.h"
#include "MainUIWin/DialogControls.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/RoomSideSystem.h"
#include "MainUIWin/RoomSideText.h"

namespace {

// A packed record member as a value, for the JSON builders.
template <typename T>
T Value(T member) {
  // Taking the member by value hands the builders a plain copy, so no reference to a packed member
  // is formed.
  return member;
}

const int kConnectionPartConnections = 2;
const int kDistributionBoxConnections = 15;

struct Connections {
  // Sized for the distribution box. A connection part fills only the first two entries, and c{}
  // leaves the rest zero, so they never count as connections the product has.
  int32_t states[kDistributionBoxConnections];
  bool plugged[kDistributionBoxConnections];
  int count;
};

Connections PartConnections(const ConnectionPartDlgVar* record) {
  Connections c{};
  c.count = kConnectionPartConnections;
  c.states[0] = record->StateConnectionP2;
  c.states[1] = record->StateConnectionP3;
  // Index 0 holds P2's state and index 1 holds P3's, matching ConnectionName.
  for (int i = 0; i < c.count; ++i) c.plugged[i] = record->PluggedConnections[i];
  return c;
}

Connections BoxConnections(const DistributionBoxDlgVar* record) {
  Connections c{};
  c.count = kDistributionBoxConnections;
  // The box's states are copied whole: fifteen int32 values, the byte size of states.
  std::memcpy(c.states, record->StateConnections, sizeof(c.states));
  for (int i = 0; i < c.count; ++i) c.plugged[i] = record->PluggedConnections[i];
  return c;
}

// "P2 open, P3 plugged"; "none" when the product has none.
std::string ConnectionsText(C_BLDll* library, const Connections& c) {
  const std::string plugged = " " + FrontEndText(library, kWordPlugged);
  const std::string open = " " + FrontEndText(library, kWordOpen);
  std::string text;
  for (int i = 0; i < c.count; ++i) {
    // Only connections in state 1 are listed: a box with state 1 only at indexes 0 and 3 prints P2
    // and P5.
    if (c.states[i] != 1) continue;
    text += (text.empty() ? "" : ", ") + ConnectionName(i) + (c.plugged[i] ? plugged : open);
  }
  return text.empty() ? FrontEndText(library, kWordNoConnections) : text;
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
  // %.0f rounds to the nearest whole number, so 149.6 prints as 150.
  std::snprintf(text, sizeof(text), "%.0f", value);
  return text;
}

// What the collar length line says besides the value: the model's range,
// and when the typed length was changed, from what and why.
std::string CollarNote(C_BLDll* library, const std::string& value, const CollarReport& collar) {
  const auto text = [library](int number) { return FrontEndText(library, number); };
  // The cases are checked in order: no known range; nothing typed, or typed text equal to the kept
  // value; typed 0; typed below the minimum; and finally held at the longest.
  if (!collar.range.known) return text(kWordModelGivesNoLimits);
  const std::string range = FillIn(text(kWordCollarRange), {WholeNumber(collar.range.minimum),
                                                            WholeNumber(collar.range.maximum)});
  if (collar.typed.empty() || collar.typed == value) {
    return FillIn(text(kWordModelAllows), {range});
  }
  // atof also gives 0 for text that is not a number, so such text gets the product's-own-length
  // note.
  const double typed = std::atof(collar.typed.c_str());
  if (typed == 0) return FillIn(text(kWordProductsOwnLength), {range});
  // With a range of 50 to 200 and '30' typed but kept as 50, shorter is true and the note says the
  // length was held at the shortest. Typed '250' gives held at the longest.
  const bool shorter = typed < collar.range.minimum;
  return FillIn(text(shorter ? kWordHeldAtShortest : kWordHeldAtLongest), {collar.typed, range});
}

void PrintHeader(C_BLDll* library, int title) {
  std::printf("%s\n\n%s\n\n", library->GetTitle(), FrontEndText(library, title).c_str());
}

template <class Record>
void PrintIdentityAndResults(C_BLDll* library, const Record* record,
                             const std::string& accessories, const std::string& obstacle) {
  PrintRoomSideIdentity(library, ItemText(record->ID), ItemText(record->ClassID),
                        ItemText(record->qmdParams), accessories,
                        ItemText(record->DatabaseMessage), record->ResultsList);
  // The single obstacle, if there is one, is printed in the one-line form.
  PrintPlacement(library,
                 obstacle.empty() ? std::vector<std::string>() : std::vector<std::string>{obstacle},
                 true);
}

template <class Record>
void PrintHeights(C_BLDll* library, const Record* record) {
  PrintRoomSideHeights(library, ItemText(record->IHeightTop_mm),
                       ItemText(record->IHeightConnection_mm), ItemText(record->IHeightBottom_mm));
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
  // systemType is -1 when the chosen system is not among those the list offers.
  out["systemType"] = ShownSystemType(record);
  out["connections"] = ConnectionsToJson(connections);
  out["results"] = ResultsToJson(record->ResultsList);
  // state and placementObstacles follow the same obstacle: an empty one gives "complete" and an
  // empty array.
  out["state"] = obstacle.empty() ? "complete" : "incomplete";
  out["placementObstacles"] =
      obstacle.empty() ? nlohmann::json::array() : nlohmann::json::array({obstacle});
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  return out;
}

std::string Obstacle(C_BLDll* library, int32_t placement, const Connections& c) {
  return ConnectionObstacle(library, placement, c.states, c.count);
}

// The octave bands of the attenuation, 63 Hz to 8 kHz.
const int kBands = 8;
const char* const kBandNames[kBands] = {"63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                        "1 kHz", "2 kHz",  "4 kHz",  "8 kHz"};

// The record's attenuation per band, dB (the packed array read byte-wise).
std::vector<float> Attenuation(const DistributionBoxDlgVar* record) {
  // Ten floats are copied out of the packed array, and only the first eight, the bands named
  // above, are kept.
  float spectrum[10];
  std::memcpy(spectrum, record->RSoundAttenuation_dB, sizeof(spectrum));
  return std::vector<float>(spectrum, spectrum + kBands);
}

// The reduction box as the accessory list shows it.
std::string ReductionBoxText(C_BLDll* library, const DistributionBoxDlgVar* record) {
  const AccessoryItem* items = record->Accessories;
  // Only the first accessory item is looked at. A null list or an empty first text gives the none
  // label.
  if (items == nullptr || items[0].Text[0] == '\0') return FrontEndText(library, kTextNoneLabel);
  return ItemText(items[0].Text) + ": " +
         FrontEndText(library, record->ReductionBoxSelected ? kWordChosen : kWordOfferedNotChosen);
}

}  // namespace

std::string ConnectionObstacle(C_BLDll* library, int32_t placementState, const int32_t* states,
                               int count) {
  // Placement state 1 allows placement, so there is no obstacle.
  if (placementState == 1) return "";
  // Otherwise, if the product has any connection in state 1, the obstacle is given as every
  // connection being plugged. With none, the obstacle is that there are no connections to join.
  for (int i = 0; i < count; ++i) {
    if (states[i] == 1) return FrontEndText(library, kWordEveryConnectionPlugged);
  }
  return FrontEndText(library, kWordNoConnectionsToJoin);
}

void PrintConnectionPart(C_BLDll* library, const ConnectionPartDlgVar* record,
                         const CollarReport& collar) {
  PrintHeader(library, kTextConnectionPartTitle);
  PrintRoomSideLists(library, record->DeviceTypeList, record->DeviceTypeValue, record->SystemList,
                     record->VSelectedSystem, record->ConnectionOrientationLRUDValue);
  PrintHeights(library, record);
  const std::string value = ItemText(record->ICollarLength_mm);
  std::printf("%s %s mm (%s)\n", FrontEndLabel(library, kWordCollarLength).c_str(), value.c_str(),
              CollarNote(library, value, collar).c_str());
  const Connections connections = PartConnections(record);
  std::printf("%s %s\n", FrontEndLabel(library, kWordConnections).c_str(),
              ConnectionsText(library, connections).c_str());
  // The connection part has no accessories, so the none label is passed as its accessories text.
  PrintIdentityAndResults(library, record, FrontEndText(library, kTextNoneLabel),
                          Obstacle(library, record->StateCommand1, connections));
}

nlohmann::json ConnectionPartToJson(C_BLDll* library, const ConnectionPartDlgVar* record,
                                    const CollarReport& collar) {
  const Connections connections = PartConnections(record);
  nlohmann::json out =
      CommonJson(record, connections, Obstacle(library, record->StateCommand1, connections));
  out["inputs"]["orientation"] = OrientationName(record->ConnectionOrientationLRUDValue);
  const std::string value = ItemText(record->ICollarLength_mm);
  out["collarLength"] = {
      {"value", std::atoi(value.c_str())},
      {"typed", collar.typed.empty() ? nlohmann::json() : nlohmann::json(collar.typed)},
      {"corrected", !collar.typed.empty() && collar.typed != value},
      {"note", CollarNote(library, value, collar)}};
  // minimum and maximum appear only when the model gave a range.
  if (collar.range.known) {
    out["collarLength"]["minimum"] = collar.range.minimum;
    out["collarLength"]["maximum"] = collar.range.maximum;
  }
  out["accessories"] = nlohmann::json::array();
  out["controls"] = ConnectionPartControls(record);
  return out;
}

void PrintDistributionBox(C_BLDll* library, const DistributionBoxDlgVar* record) {
  const auto text = [library](int number) { return FrontEndText(library, number); };
  const auto label = [library](int number) { return FrontEndLabel(library, number); };
  PrintHeader(library, kTextDistributionBoxTitle);
  PrintRoomSideLists(library, record->DeviceTypeList, record->DeviceTypeValue, record->SystemList,
                     record->VSelectedSystem, record->ConnectionOrientationLRValue);
  // The F line adds the fixed-for-this-type note whenever its control state is not 1.
  std::printf("%s %s%s\n", label(kWordFSwitch).c_str(),
              text(record->ConnectionOrientationFValue ? kWordOn : kWordOff).c_str(),
              record->StateConnectionOrientationF == 1
                  ? ""
                  : (" " + text(kWordFixedForThisType)).c_str());
  std::printf("%s %s\n", label(kWordFlSwitch).c_str(),
              text(record->ConnectionOrientationFlValue ? kWordOn : kWordOff).c_str());
  PrintHeights(library, record);
  const Connections connections = BoxConnections(record);
  std::printf("%s %s\n", label(kWordConnections).c_str(),
              ConnectionsText(library, connections).c_str());
  const std::vector<float> bands = Attenuation(record);
  std::string levels;
  // Builds a line such as "63 Hz 12, 125 Hz 15.5, ..." using %g, one entry per band.
  for (int band = 0; band < kBands; ++band) {
    char text[48];
    std::snprintf(text, sizeof(text), "%s%s %g", band == 0 ? "" : ", ", kBandNames[band],
                  static_cast<double>(bands[static_cast<std::size_t>(band)]));
    levels += text;
  }
  std::printf("%s %s\n", label(kWordAttenuation).c_str(), levels.c_str());
  PrintIdentityAndResults(library, record, ReductionBoxText(library, record),
                          Obstacle(library, record->StateCommand1, connections));
}

nlohmann::json DistributionBoxToJson(C_BLDll* library, const DistributionBoxDlgVar* record) {
  const Connections connections = BoxConnections(record);
  nlohmann::json out =
      CommonJson(record, connections, Obstacle(library, record->StateCommand1, connections));
  out["inputs"]["orientation"] = OrientationName(record->ConnectionOrientationLRValue);
  out["inputs"]["f"] = Value(record->ConnectionOrientationFValue);
  // fEnabled matches the text's fixed note: it is true only for control state 1.
  out["inputs"]["fEnabled"] = record->StateConnectionOrientationF == 1;
  out["inputs"]["fl"] = Value(record->ConnectionOrientationFlValue);
  out["inputs"]["reductionBox"] = Value(record->ReductionBoxSelected);
  // bandsHz lists the same eight bands as kBandNames, in Hz, parallel to dB.
  out["attenuation"] = {{"bandsHz", {63, 125, 250, 500, 1000, 2000, 4000, 8000}},
                        {"dB", Attenuation(record)}};
  out["accessories"] = nlohmann::json::array();
  const AccessoryItem* items = record->Accessories;
  // Only the first accessory item is exported, with its checked flag, and only when it has text.
  if (items != nullptr && items[0].Text[0] != '\0') {
    out["accessories"].push_back(
        {{"text", ItemText(items[0].Text)}, {"checked", items[0].Checked}});
  }
  out["controls"] = DistributionBoxControls(record);
  return out;
}
