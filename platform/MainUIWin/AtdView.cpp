/*
 * Presents the air terminal device dialog's record as terminal text (PrintAtd) and as JSON
 * (AtdToJson), with placement reasons from PlacementObstacles in both. The printed and JSON
 * placement views therefore always agree. Printed inputs show the "(none)" label when empty, while
 * the JSON carries each input's text as typed.
 */
#include "MainUIWin/AtdView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "MainUIWin/DialogControls.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/RoomSideSystem.h"
#include "MainUIWin/RoomSideText.h"

namespace {

// A packed record member as a value: the JSON builders take their arguments
// by reference, and a reference must not be bound to a packed member.
template <typename T>
T Value(T member) {
  return member;
}

// A number input as typed; "(none)" when it is empty.
std::string Shown(C_BLDll* library, const std::string& text) {
  return text.empty() ? FrontEndText(library, kTextNoneLabel) : text;
}

}  // namespace

std::string OrientationName(float value) {
  static const char* const kNames[] = {"left", "right", "up", "down"};
  // Orientation values 4 to 7 map to indexes 0 to 3: 6.0 gives index 2, "up", while 6.5 fails the
  // whole-number test below.
  const float index = value - 4.0f;
  // The range and floor checks keep the array index within the four names; fractional or outside
  // values fall through to the number.
  if (index >= 0 && index < 4 && std::floor(index) == index) return kNames[static_cast<int>(index)];
  char text[32];
  // %g prints the shortest form, so 3.0 becomes "3" and 6.5 becomes "6.5".
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

std::vector<std::string> PlacementObstacles(C_BLDll* library,
                                            const AirTerminalDeviceDlgVar* record) {
  std::vector<std::string> reasons;
  // A command state of 1 yields no reasons, whatever the inputs hold.
  if (record->StateCommand1 == 1) return reasons;
  const std::string supply = ItemText(record->IEditSupply_l_s);
  // strtod gives 0 for empty or non-numeric text, and the negated comparison also rejects NaN, so
  // "", "abc" and "-2" all add the no-flow reason.
  if (!(std::strtod(supply.c_str(), nullptr) > 0)) {
    reasons.push_back(FrontEndText(library, kWordNoSupplyFlow));
  }
  const std::string code = ItemText(record->IEditUserCode);
  if (code.empty()) reasons.push_back(FrontEndText(library, kWordNoUserCode));
  // Size is in bytes: an 11-byte code adds the too-long reason, filled with the code and "10". An
  // empty code adds only the missing-code reason.
  if (code.size() > kUserCodeLimit) {
    reasons.push_back(FillIn(FrontEndText(library, kWordUserCodeTooLong),
                             {code, std::to_string(kUserCodeLimit)}));
  }
  return reasons;
}

void PrintAtd(C_BLDll* library, const AirTerminalDeviceDlgVar* record) {
  const auto label = [library](int number) { return FrontEndLabel(library, number); };
  std::printf("%s\n\n%s\n\n", library->GetTitle(),
              FrontEndText(library, kTextAirTerminalDeviceTitle).c_str());
  PrintRoomSideLists(library, record->DeviceTypeList, record->DeviceTypeValue, record->SystemList,
                     record->VSelectedSystem, record->ConnectionOrientationLRUDValue);
  PrintRoomSideHeights(library, ItemText(record->IHeightTop_mm),
                       ItemText(record->IHeightConnection_mm), ItemText(record->IHeightBottom_mm));
  std::printf("%s %s\n", label(kWordSupplyAir).c_str(),
              Shown(library, ItemText(record->IEditSupply_l_s)).c_str());
  std::printf("%s %s\n", label(kWordExtractAir).c_str(),
              Shown(library, ItemText(record->IEditExtract_l_s)).c_str());
  std::printf("%s %s\n", label(kWordUserCode).c_str(),
              Shown(library, ItemText(record->IEditUserCode)).c_str());
  PrintRoomSideIdentity(library, ItemText(record->ID), ItemText(record->ClassID),
                        ItemText(record->qmdParams), FrontEndText(library, kTextNoneLabel),
                        ItemText(record->DatabaseMessage), record->ResultsList);
  PrintPlacement(library, PlacementObstacles(library, record), false);
}

nlohmann::json AtdToJson(C_BLDll* library, const AirTerminalDeviceDlgVar* record) {
  nlohmann::json out;
  out["lists"] = {
      {"deviceType", ListToJson(record->DeviceTypeList, record->DeviceTypeValue)},
      {"system", ListToJson(record->SystemList, record->VSelectedSystem)},
  };
  out["inputs"] = {
      {"orientation", OrientationName(record->ConnectionOrientationLRUDValue)},
      {"heightTop", ItemText(record->IHeightTop_mm)},
      {"heightConnection", ItemText(record->IHeightConnection_mm)},
      {"heightBottom", ItemText(record->IHeightBottom_mm)},
      {"supplyFlow", ItemText(record->IEditSupply_l_s)},
      {"extractFlow", ItemText(record->IEditExtract_l_s)},
      {"userCode", ItemText(record->IEditUserCode)},
  };
  AddRecordInputsToJson(record, &out);
  out["identity"] = IdentityToJson(record);
  // These keys go in after IdentityToJson, because assigning out["identity"] replaces the whole
  // object.
  out["identity"]["deviceDescription"] = ItemText(record->deviceDescription);
  out["identity"]["familyDescription"] = ItemText(record->familyDescription);
  out["systemType"] = ShownSystemType(record);
  // Always an empty array for this device.
  out["accessories"] = nlohmann::json::array();
  out["results"] = ResultsToJson(record->ResultsList);
  const std::vector<std::string> obstacles = PlacementObstacles(library, record);
  // "complete" exactly when no obstacle was found, the same list the printed view reports.
  out["state"] = obstacles.empty() ? "complete" : "incomplete";
  out["placementObstacles"] = obstacles;
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  out["controls"] = AtdControls(record);
  return out;
}
