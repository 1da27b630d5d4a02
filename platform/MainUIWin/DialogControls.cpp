#include "MainUIWin/DialogControls.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "MainUIWin/DialogView.h"
#include "MainUIWin/RoomSideDialog.h"

namespace {

// An option and the state of the control it sets. The state is a copy:
// record members are packed and are read by value only.
struct Control {
  std::string option;
  int32_t state;
};

// The state of an option that sets one of several buttons (--database:
// local or portal; --orientation: a side each): theirs when the buttons
// agree, else disabled, since the option could not take every value.
int32_t CommonState(std::initializer_list<int32_t> states) {
  const int32_t first = *states.begin();
  for (int32_t state : states) {
    if (state != first) return -2;
  }
  return first;
}

nlohmann::json ToJson(const std::vector<Control>& controls) {
  nlohmann::json out = nlohmann::json::object();
  for (const Control& control : controls) out[control.option] = ControlStateName(control.state);
  return out;
}

// Every record begins with the database choice: the two buttons of
// --database and the group of the local file, which --database-file fills.
template <class Record>
std::vector<Control> DatabaseControls(const Record* record) {
  return {
      {"database", CommonState({record->StateDatabaseButton1, record->StateDatabaseButton2})},
      {"database-file", record->StateDatabaseGroup},
  };
}

// What the room-side dialogs share: the database choice, the device type,
// the ductwork system and the placement command.
template <class Record>
std::vector<Control> RoomSideControls(const Record* record) {
  std::vector<Control> controls = DatabaseControls(record);
  controls.push_back({"type", record->StateDeviceType});
  controls.push_back({"system", record->StateSystem});
  controls.push_back({"export", record->StateCommand1});
  return controls;
}

// The four sides of --orientation of the air terminal device and the
// connection part.
template <class Record>
Control FourSidedOrientation(const Record* record) {
  return {"orientation", CommonState({record->StateOrientationLeft, record->StateOrientationRight,
                                      record->StateOrientationUp, record->StateOrientationDown})};
}

// One control per optional connection that --plug names: "plug-P2", ...
void AddPlugs(const int32_t* states, int count, std::vector<Control>* controls) {
  for (int i = 0; i < count; ++i) controls->push_back({"plug-" + ConnectionName(i), states[i]});
}

}  // namespace

nlohmann::json AhuControls(const DlgVar* record) {
  std::vector<Control> controls = {
      {"supply-flow", record->StateEditSupply_LS},
      {"extract-flow", record->StateEditExtract_LS},
      {"outdoor-pressure", record->StateEditOutdoorAir_PA},
      {"supply-pressure", record->StateEditSupplyAir_PA},
      {"extract-pressure", record->StateEditExtractAir_PA},
      {"exhaust-pressure", record->StateEditExhaustAir_PA},
      {"height", record->StateEditHeightFromBottom_MM},
      {"unit", record->StateUnitType},
      {"pre-heater", record->StatePreHeater},
      {"after-heater", record->StateAfterHeater},
      {"inspection-side", record->StateInspectionSide},
      {"silencer", record->StateSilencer},
      // The plate is the unit's accessory.
      {"ceiling-plate", record->StateAccessories},
      {"system", record->StateSystemForAHU},
      {"supply-duct", record->StateSupplyDuct},
      {"outdoor-duct", record->StateOutdoorDuct},
      {"extract-duct", record->StateExtractDuct},
      {"exhaust-duct", record->StateExhaustDuct},
      {"export", record->StateCommand1},
  };
  const std::vector<Control> database = DatabaseControls(record);
  controls.insert(controls.end(), database.begin(), database.end());
  return ToJson(controls);
}

nlohmann::json AtdControls(const AirTerminalDeviceDlgVar* record) {
  std::vector<Control> controls = RoomSideControls(record);
  controls.push_back(FourSidedOrientation(record));
  return ToJson(controls);
}

nlohmann::json ConnectionPartControls(const ConnectionPartDlgVar* record) {
  std::vector<Control> controls = RoomSideControls(record);
  controls.push_back(FourSidedOrientation(record));
  const int32_t plugs[] = {record->StateConnectionP2, record->StateConnectionP3};
  AddPlugs(plugs, 2, &controls);
  return ToJson(controls);
}

nlohmann::json DistributionBoxControls(const DistributionBoxDlgVar* record) {
  std::vector<Control> controls = RoomSideControls(record);
  // The box's --orientation is its hand: left or right.
  controls.push_back(
      {"orientation", CommonState({record->StateOrientationLeft, record->StateOrientationRight})});
  controls.push_back({"f", record->StateConnectionOrientationF});
  controls.push_back({"fl", record->StateConnectionOrientationFl});
  // The reduction box is the box's accessory.
  controls.push_back({"reduction-box", record->StateAccessories});
  int32_t plugs[15];
  std::memcpy(plugs, record->StateConnections, sizeof(plugs));
  AddPlugs(plugs, 15, &controls);
  return ToJson(controls);
}
