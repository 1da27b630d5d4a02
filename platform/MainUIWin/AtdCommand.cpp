// "Korrin atd": the air terminal device dialog on the command line. It
// drives the library in a dialog's order: initialise the record, restore
// the last inputs from the settings store, apply the user's inputs, update
// the record after every change, show the result (and the device's preview
// when asked), save the inputs for the next run and release the record's
// lists.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/AtdView.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/IfcFile.h"
#include "MainUIWin/ReportFile.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/ModelPreview.h"
#include "MainUIWin/RoomSideDialog.h"
#include "MainUIWin/RoomSideSystem.h"

namespace {

const char kCommand[] = "Korrin atd";

const std::vector<FlagDescription>& AtdOptions() {
  static const std::vector<FlagDescription> options = WithRecordOptions({
      {"type", "TYPE", "supply (LUMA-D) or extract (LUMAi-D), or the list text"},
      {"supply-flow", "L/S", "supply air flow, l/s (empty text clears it)"},
      {"extract-flow", "L/S", "extract air flow, l/s"},
      {"user-code", "CODE", "the device's code in the drawing, 1 to 10 characters"},
      {"orientation", "SIDE", "connection orientation: left, right, up or down"},
      {"height-top", "MM", "height of the top, mm"},
      {"height-connection", "MM", "height of the connection, mm"},
      {"height-bottom", "MM", "height of the bottom, mm"},
      {"ductwork-file", "PATH", "the CAD project's ductwork system file"},
      {"system", "ID", "ductwork system of the device: its ID or its name"},
      kModelPreviewOption,
      kExportOption,
      kIfcOption,
      kGltfOption,
      kReportOption,
  });
  return options;
}

// The record of the run, opened as the dialog opens it: initialised by the
// library and filled with the inputs the settings store kept from the last
// run; its lists are released by the library on destruction.
class AtdRecord {
 public:
  explicit AtdRecord(C_BLDll* library)
      : library_(library), record_(std::make_unique<AirTerminalDeviceDlgVar>()) {
    // The dialog clears its own field before the library initialises the
    // record.
    std::memset(record_->DuctworkSystemFile, 0, sizeof(record_->DuctworkSystemFile));
    library_->AirTerminalDeviceDlgVar_InitVar(record_.get());
    library_->AirTerminalDeviceDlgVar_LoadFromRegistry(record_.get(), nullptr);
  }
  ~AtdRecord() { library_->AirTerminalDeviceDlgVar_FreeVar(record_.get()); }
  AtdRecord(const AtdRecord&) = delete;
  AtdRecord& operator=(const AtdRecord&) = delete;

  AirTerminalDeviceDlgVar* get() const { return record_.get(); }
  AirTerminalDeviceDlgVar* operator->() const { return record_.get(); }

 private:
  C_BLDll* library_;
  std::unique_ptr<AirTerminalDeviceDlgVar> record_;
};

// --user-code: the library takes 1 to 10 characters; a longer code is
// refused here, so that it is neither placed nor kept.
bool ApplyUserCode(const Arguments& args, AirTerminalDeviceDlgVar* record, std::string* error) {
  if (!args.Has("user-code")) return true;
  const std::string code = args.Value("user-code");
  if (code.size() > kUserCodeLimit) {
    *error = "--user-code '" + code + "' has " + std::to_string(code.size()) +
             " characters; a user code has 1 to " + std::to_string(kUserCodeLimit);
    return false;
  }
  SetItemText(record->IEditUserCode, code);
  return true;
}

// --orientation: the side the connection points to.
bool ApplyOrientation(const Arguments& args, AirTerminalDeviceDlgVar* record, std::string* error) {
  if (!args.Has("orientation")) return true;
  float side = 4.0f;
  if (!ParseSide(args.Value("orientation"), 4, &side, error)) return false;
  record->ConnectionOrientationLRUDValue = side;
  return true;
}

// True when the device has neither texts nor model parameters: the product
// database holds no record for it.
bool MissingFromDatabase(const AirTerminalDeviceDlgVar* record) {
  return record->qmdParamsOriginal[0] == 0 && record->deviceDescription[0] == 0 &&
         record->deviceNote[0] == 0;
}

}  // namespace

int RunAtdCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  const int parsed = ParseDialogArguments(arguments, AtdOptions(), "atd",
                                          "Selects an air terminal device.", &args);
  if (parsed >= 0) return parsed;
  const std::string workingDirectory = CurrentDirectory();
  const ModelPreview preview(args, workingDirectory);
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  AtdRecord record(library);
  // The dialog names the project's ductwork file; the command line keeps
  // the one given last.
  SetItemText(record->DuctworkSystemFile, LoadFrontEndSetting(kDuctworkFileSetting));

  std::string error;
  std::string exportFile;
  std::string ifcFile;
  std::string gltfFile;
  std::string reportFile;
  const std::vector<NumberOption> numbers = {
      {"supply-flow", record->IEditSupply_l_s},
      {"extract-flow", record->IEditExtract_l_s},
      {"height-top", record->IHeightTop_mm},
      {"height-connection", record->IHeightConnection_mm},
      {"height-bottom", record->IHeightBottom_mm},
  };
  if (!SetNumberFields(args, numbers, &error) || !ApplyOrientation(args, record.get(), &error) ||
      !ApplyRecordOptions(args, workingDirectory, record.get(), &error) ||
      !ParseExportRequest(args, workingDirectory, &exportFile, &error) ||
      !ParseIfcRequest(args, workingDirectory, &ifcFile, &error) ||
      !ParseGltfRequest(args, workingDirectory, &gltfFile, &error) ||
      !ParseReportRequest(args, workingDirectory, &reportFile, &error)) {
    std::fprintf(stderr, "%s: %s\n", kCommand, error.c_str());
    return kExitUsage;
  }
  if (!ApplyUserCode(args, record.get(), &error)) {
    std::fprintf(stderr, "%s: %s; nothing was saved\n", kCommand, error.c_str());
    return kExitFailure;
  }

  const std::string ductworkFile = ItemText(record->DuctworkSystemFile);
  std::string databaseMessage;
  if (!OpenRoomSideDatabase(
          library, ductworkFile,
          [&] { library->AirTerminalDeviceDlgVar_UpdateVar(record.get(), true, true, true, false); },
          record->DatabaseMessage, kCommand, &databaseMessage)) {
    return kExitFailure;
  }

  // Each choice is made in the list the update before it built; the update
  // after it looks the chosen system's type up again.
  const std::vector<ListChoice> choices = {
      {"type",
       offsetof(AirTerminalDeviceDlgVar, DeviceTypeList),
       offsetof(AirTerminalDeviceDlgVar, DeviceTypeValue),
       {{"supply", 0.0f}, {"extract", 1.0f}},
       true},
      {"system",
       offsetof(AirTerminalDeviceDlgVar, SystemList),
       offsetof(AirTerminalDeviceDlgVar, VSelectedSystem),
       {},
       true},
  };
  const auto update = [&](bool refresh) {
    library->AirTerminalDeviceDlgVar_UpdateVar(record.get(), false, false, refresh, false);
  };
  if (!ApplyListChoices(args, record.get(), choices, update, kCommand)) return kExitFailure;

  if (MissingFromDatabase(record.get())) {
    std::fprintf(stderr,
                 "%s: the product database holds no texts and no model parameters for %s "
                 "(record class %s)\n",
                 kCommand, ItemText(record->ID).c_str(), ItemText(record->ClassID).c_str());
  }
  ReportStaleSystem(record.get(), kCommand);
  if (!preview.Write(library, &C_BLDll::GetAirTerminalDeviceViewTransform, record.get(),
                     kCommand)) {
    return kExitFailure;
  }

  SetItemText(record->DatabaseMessage, databaseMessage);
  nlohmann::json out = AtdToJson(library, record.get());
  out["preview"] = preview.ToJson();
  if (args.Has("json")) {
    // Texts from the files are shown as they are; bytes that are not UTF-8
    // become replacement characters rather than stopping the output.
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  } else {
    PrintAtd(library, record.get());
    preview.Print();
  }
  if (WriteExportFile(library, record.get(), !MissingFromDatabase(record.get()), exportFile,
                      kCommand) != kExitOk ||
      WriteProductFile(ProductFileFormat::kIfc, library, record.get(),
                       !MissingFromDatabase(record.get()), ifcFile, kCommand) != kExitOk ||
      WriteProductFile(ProductFileFormat::kGltf, library, record.get(),
                       !MissingFromDatabase(record.get()), gltfFile, kCommand) != kExitOk ||
      WriteReportFile(library, record.get(), !MissingFromDatabase(record.get()), out, {},
                      reportFile, kCommand) != kExitOk) {
    return kExitFailure;
  }
  if (library->AirTerminalDeviceDlgVar_SaveToRegistry(record.get(), nullptr) != 0 ||
      (args.Has("ductwork-file") && !SaveFrontEndSetting(kDuctworkFileSetting, ductworkFile))) {
    std::fprintf(stderr, "%s: the inputs could not be saved in the settings store\n", kCommand);
    return kExitFailure;
  }
  return kExitOk;
}
