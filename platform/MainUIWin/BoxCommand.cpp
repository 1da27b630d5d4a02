// "Korrin box": the distribution box dialog on the command line. Besides
// the steps of every room-side dialog it takes the outlets to plug, the F
// and Fl switches, the left or right hand, and the reduction box, the
// box's one accessory.
#include <string>
#include <vector>

#include "MainUIWin/Commands.h"
#include "MainUIWin/RoomSideCommand.h"
#include "MainUIWin/RoomSideView.h"

namespace {

const int kConnections = 15;  // P2 to P16
using Box = DistributionBoxDlgVar;

// --f: the outlet face; the small boxes have one face, so their switch is
// fixed on.
bool ApplyFSwitch(const Arguments& args, const RoomSideDialog<Box>& record, std::string* error) {
  if (!args.Has("f")) return true;
  bool on = true;
  if (!ParseSwitch("f", args.Value("f"), &on, error)) return false;
  if (record->StateConnectionOrientationF != 1 && on != record->ConnectionOrientationFValue) {
    *error = "--f: the F switch of " + ItemText(record->ID) +
             " is fixed on (its outlets are on one face)";
    return false;
  }
  record->ConnectionOrientationFValue = on;
  record.Update(false, false);
  return true;
}

// --reduction-box: ticked or unticked in the accessory list, which the
// update with the database check takes over, as the dialog's does.
bool ApplyReductionBox(const Arguments& args, const RoomSideDialog<Box>& record,
                       std::string* error) {
  if (!args.Has("reduction-box")) return true;
  bool on = false;
  if (!ParseSwitch("reduction-box", args.Value("reduction-box"), &on, error)) return false;
  AccessoryItem* items = record->Accessories;
  if (items == nullptr || items[0].Text[0] == '\0') {
    *error = "--reduction-box: " + ItemText(record->ID) + " offers no reduction box";
    return false;
  }
  items[0].Checked = on;
  record.Update(true, false);
  return true;
}

}  // namespace

int RunBoxCommand(const std::vector<std::string>& arguments) {
  RoomSideCommand<Box> kind;
  kind.command = "Korrin box";
  kind.name = "box";
  kind.summary = "Selects a distribution box.";
  kind.options = RoomSideOptions({
      {"type", "TYPE", "the list text, e.g. \"RDK 16075/10\", or 1 to 4"},
      {"orientation", "SIDE", "left or right hand"},
      {"f", "on|off", "F switch: outlets on the front face (on) or the back face (off)"},
      {"fl", "on|off", "Fl switch: the box turned over"},
      {"reduction-box", "on|off", "the reduction box at the inlet"},
  });
  kind.slots = {&C_BLDll::DistributionBoxDlgVar_InitVar,
                &C_BLDll::DistributionBoxDlgVar_UpdateVar,
                &C_BLDll::DistributionBoxDlgVar_FreeVar,
                &C_BLDll::DistributionBoxDlgVar_SaveToRegistry,
                &C_BLDll::DistributionBoxDlgVar_LoadFromRegistry,
                &C_BLDll::GetDistributionBoxViewTransform};
  kind.applyInputs = [](const Arguments& args, Box* record, std::string* error) {
    // The F switch and the reduction box are applied after the product is
    // known; a value that is no switch position is a usage error all the
    // same, found before anything runs.
    for (const char* option : {"f", "reduction-box"}) {
      bool on = false;
      if (args.Has(option) && !ParseSwitch(option, args.Value(option), &on, error)) return false;
    }
    if (args.Has("orientation")) {
      float side = 4.0f;
      if (!ParseSide(args.Value("orientation"), 2, &side, error)) return false;
      record->ConnectionOrientationLRValue = side;
    }
    if (args.Has("fl")) {
      bool on = true;
      if (!ParseSwitch("fl", args.Value("fl"), &on, error)) return false;
      record->ConnectionOrientationFlValue = on;
    }
    return true;
  };
  kind.applyChoices = [](const Arguments& args, const RoomSideDialog<Box>& record,
                         std::string* error) {
    int32_t states[kConnections];
    std::memcpy(states, record->StateConnections, sizeof(states));
    return ApplyFSwitch(args, record, error) && ApplyReductionBox(args, record, error) &&
           ApplyPlugs(args, record, states, kConnections, error);
  };
  kind.print = PrintDistributionBox;
  kind.toJson = DistributionBoxToJson;
  return RunRoomSideCommand(arguments, kind);
}
