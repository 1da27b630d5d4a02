// "Korrin cp": the connection part dialog on the command line. Besides the
// steps of every room-side dialog it takes the collar length, which the
// library holds within the limits of the product's model, and the
// connections to plug.
#include <string>
#include <vector>

#include "MainUIWin/Commands.h"
#include "MainUIWin/RoomSideCommand.h"
#include "MainUIWin/RoomSideView.h"

namespace {

const int kConnections = 2;  // P2 and P3

}  // namespace

int RunCpCommand(const std::vector<std::string>& arguments) {
  CollarReport collar;
  RoomSideCommand<ConnectionPartDlgVar> kind;
  kind.command = "Korrin cp";
  kind.name = "cp";
  kind.summary = "Selects a connection part.";
  kind.options = RoomSideOptions({
      {"type", "TYPE", "RDA75101 or RDA75125 (or 1, 2)"},
      {"collar-length", "MM", "collar length, mm (held within the model's limits)"},
      {"orientation", "SIDE", "connection orientation: left, right, up or down"},
  });
  kind.slots = {&C_BLDll::ConnectionPartDlgVar_InitVar,
                &C_BLDll::ConnectionPartDlgVar_UpdateVar,
                &C_BLDll::ConnectionPartDlgVar_FreeVar,
                &C_BLDll::ConnectionPartDlgVar_SaveToRegistry,
                &C_BLDll::ConnectionPartDlgVar_LoadFromRegistry,
                &C_BLDll::GetConnectionPartViewTransform};
  char typed[8] = {0};
  kind.applyInputs = [&](const Arguments& args, ConnectionPartDlgVar* record, std::string* error) {
    if (!SetNumberField(args, "collar-length", typed, sizeof(typed), error)) return false;
    if (!args.Has("orientation")) return true;
    float side = 4.0f;
    if (!ParseSide(args.Value("orientation"), 4, &side, error)) return false;
    record->ConnectionOrientationLRUDValue = side;
    return true;
  };
  kind.applyChoices = [&](const Arguments& args, const RoomSideDialog<ConnectionPartDlgVar>& record,
                          std::string* error) {
    if (args.Has("collar-length")) {
      // Typed into the dialog, the length is checked against the model by
      // the update with the database check.
      collar.typed = ItemText(typed);
      SetItemText(record->ICollarLength_mm, collar.typed);
      record.Update(true, false);
    }
    const int32_t states[kConnections] = {record->StateConnectionP2, record->StateConnectionP3};
    if (!ApplyPlugs(args, record, states, kConnections, error)) return false;
    collar.range =
        ModelCollarRange(record.library(), ItemText(record->ClassID).c_str(),
                         ItemText(record->ID).c_str(), ItemText(record->FamilyID).c_str());
    return true;
  };
  kind.print = [&](C_BLDll* lib, const ConnectionPartDlgVar* record) {
    PrintConnectionPart(lib, record, collar);
  };
  kind.toJson = [&](C_BLDll* lib, const ConnectionPartDlgVar* record) {
    return ConnectionPartToJson(lib, record, collar);
  };
  return RunRoomSideCommand(arguments, kind);
}
