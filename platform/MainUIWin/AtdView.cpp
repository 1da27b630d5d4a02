#include "MainUIWin/AtdView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "MainUIWin/DialogControls.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/RoomSideSystem.h"

namespace {

// A packed record member as a value: the JSON builders take their arguments
// by reference, and a reference must not be bound to a packed member.
template <typename T>
T Value(T member) {
  return member;
}

// A number input as typed; "(none)" when it is empty.
std::string Shown(const std::string& text) { return text.empty() ? "(none)" : text; }

}  // namespace

std::string OrientationName(float value) {
  static const char* const kNames[] = {"left", "right", "up", "down"};
  const float index = value - 4.0f;
  if (index >= 0 && index < 4 && std::floor(index) == index) return kNames[static_cast<int>(index)];
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

std::vector<std::string> PlacementObstacles(const AirTerminalDeviceDlgVar* record) {
  std::vector<std::string> reasons;
  if (record->StateCommand1 == 1) return reasons;
  const std::string supply = ItemText(record->IEditSupply_l_s);
  if (!(std::strtod(supply.c_str(), nullptr) > 0)) {
    reasons.push_back("no supply air flow above 0 l/s (--supply-flow)");
  }
  const std::string code = ItemText(record->IEditUserCode);
  if (code.empty()) reasons.push_back("no user code (--user-code)");
  if (code.size() > kUserCodeLimit) {
    reasons.push_back("the user code '" + code + "' is longer than " +
                      std::to_string(kUserCodeLimit) + " characters");
  }
  return reasons;
}

void PrintAtd(C_BLDll* library, const AirTerminalDeviceDlgVar* record) {
  std::printf("%s\n\nAir terminal device\n\n", library->GetTitle());
  PrintChoiceList("Device type:", record->DeviceTypeList, record->DeviceTypeValue, false);
  PrintChoiceList("System:", record->SystemList, record->VSelectedSystem, true);
  std::printf("%-18s %s\n",
              "Orientation:", OrientationName(record->ConnectionOrientationLRUDValue).c_str());
  std::printf("%-18s top %s, connection %s, bottom %s\n",
              "Heights (mm):", ItemText(record->IHeightTop_mm).c_str(),
              ItemText(record->IHeightConnection_mm).c_str(),
              ItemText(record->IHeightBottom_mm).c_str());
  std::printf("%-18s %s\n", "Supply air (l/s):", Shown(ItemText(record->IEditSupply_l_s)).c_str());
  std::printf("%-18s %s\n",
              "Extract air (l/s):", Shown(ItemText(record->IEditExtract_l_s)).c_str());
  std::printf("%-18s %s\n", "User code:", Shown(ItemText(record->IEditUserCode)).c_str());

  std::printf("\n%-18s %s\n", "Device:", ItemText(record->ID).c_str());
  std::printf("%-18s %s\n", "Record class:", ItemText(record->ClassID).c_str());
  std::printf("%-18s %s\n", "Model parameters:", ItemText(record->qmdParams).c_str());
  std::printf("%-18s (none)\n", "Accessories:");
  const std::string message = ItemText(record->DatabaseMessage);
  if (!message.empty()) std::printf("\nDatabase: %s\n", message.c_str());

  std::printf("\nResults\n");
  for (const ComboListData* line : ListItems(record->ResultsList)) {
    std::printf("%s\n", ExpandTabs(ItemText(line->Text)).c_str());
  }

  const std::vector<std::string> obstacles = PlacementObstacles(record);
  if (obstacles.empty()) {
    std::printf("\n%-18s ready\n", "Placement:");
  } else {
    std::printf("\n%-18s not possible:\n", "Placement:");
    for (const std::string& reason : obstacles) std::printf("%-18s - %s\n", "", reason.c_str());
  }
}

nlohmann::json AtdToJson(const AirTerminalDeviceDlgVar* record) {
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
  out["identity"]["deviceDescription"] = ItemText(record->deviceDescription);
  out["identity"]["familyDescription"] = ItemText(record->familyDescription);
  out["systemType"] = ShownSystemType(record);
  out["accessories"] = nlohmann::json::array();
  out["results"] = ResultsToJson(record->ResultsList);
  const std::vector<std::string> obstacles = PlacementObstacles(record);
  out["state"] = obstacles.empty() ? "complete" : "incomplete";
  out["placementObstacles"] = obstacles;
  out["databaseMessage"] = ItemText(record->DatabaseMessage);
  out["controls"] = AtdControls(record);
  return out;
}
