// The run of a room-side subcommand ("Korrin cp", "Korrin box"), in the
// order of its dialog: the record opened with the last run's inputs, the
// inputs that need no database, the update that opens the chosen database,
// the choices made in the lists it builds, the kind's own choices, each
// followed by an update as the dialog makes one, then the result, the
// preview of the product in its orientation, and the inputs saved for the
// next run.
#ifndef KORRIN_MAINUIWIN_ROOMSIDECOMMAND_H_
#define KORRIN_MAINUIWIN_ROOMSIDECOMMAND_H_

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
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

template <class Record>
struct RoomSideCommand {
  const char* command;                   // "Korrin cp", the prefix of its messages
  const char* name;                      // "cp"
  const char* summary;                   // the help text's first line
  std::vector<FlagDescription> options;  // the kind's own, before the common ones
  RoomSideSlots<Record> slots;
  std::vector<Keyword> typeKeywords;
  // Inputs that need no database (numbers, orientation); false with the
  // reason: a usage error.
  std::function<bool(const Arguments&, Record*, std::string*)> applyInputs;
  // The kind's choices among what the product offers, each followed by the
  // updates it needs; false with the reason: refused.
  std::function<bool(const Arguments&, const RoomSideDialog<Record>&, std::string*)> applyChoices;
  // Text and JSON of the result.
  std::function<void(C_BLDll*, const Record*)> print;
  std::function<nlohmann::json(C_BLDll*, const Record*)> toJson;
};

// The options every room-side kind has besides its own and the record's.
inline std::vector<FlagDescription> RoomSideOptions(std::vector<FlagDescription> own) {
  own.insert(own.end(),
             {
                 {"plug", "P2,P5", "the connections to plug, the others open ('none': all open)"},
                 {"height-top", "MM", "height of the top, mm"},
                 {"height-connection", "MM", "height of the connection, mm"},
                 {"height-bottom", "MM", "height of the bottom, mm"},
                 {"ductwork-file", "PATH", "the CAD project's ductwork system file"},
                 {"system", "ID", "ductwork system: its ID or its name"},
                 kModelPreviewOption,
                 kExportOption,
                 kIfcOption,
                 kGltfOption,
                 kReportOption,
             });
  return WithRecordOptions(own);
}

template <class Record>
int RunRoomSideCommand(const std::vector<std::string>& arguments,
                       const RoomSideCommand<Record>& kind) {
  Arguments args;
  const int parsed = ParseDialogArguments(arguments, kind.options, kind.name, kind.summary, &args);
  if (parsed >= 0) return parsed;
  const std::string workingDirectory = CurrentDirectory();
  const ModelPreview preview(args, workingDirectory);
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  RoomSideDialog<Record> record(library, kind.slots);
  // The dialog names the project's ductwork file; the command line keeps
  // the one given last.
  SetItemText(record->DuctworkSystemFile, LoadFrontEndSetting(kDuctworkFileSetting));

  std::string error;
  std::string exportFile;
  std::string ifcFile;
  std::string gltfFile;
  std::string reportFile;
  const std::vector<NumberOption> heights = {
      {"height-top", record->IHeightTop_mm},
      {"height-connection", record->IHeightConnection_mm},
      {"height-bottom", record->IHeightBottom_mm},
  };
  if (!SetNumberFields(args, heights, &error) || !kind.applyInputs(args, record.get(), &error) ||
      !ApplyRecordOptions(args, workingDirectory, record.get(), &error) ||
      !ParseExportRequest(args, workingDirectory, &exportFile, &error) ||
      !ParseIfcRequest(args, workingDirectory, &ifcFile, &error) ||
      !ParseGltfRequest(args, workingDirectory, &gltfFile, &error) ||
      !ParseReportRequest(args, workingDirectory, &reportFile, &error)) {
    std::fprintf(stderr, "%s: %s\n", kind.command, error.c_str());
    return kExitUsage;
  }
  const std::string ductworkFile = ItemText(record->DuctworkSystemFile);
  std::string databaseMessage;
  if (!OpenRoomSideDatabase(library, ductworkFile, [&] { record.Update(true, true); },
                            record->DatabaseMessage, kind.command, &databaseMessage)) {
    return kExitFailure;
  }

  const std::string before = ItemText(record->ID);
  const std::vector<ListChoice> choices = {
      {"type", offsetof(Record, DeviceTypeList), offsetof(Record, DeviceTypeValue),
       kind.typeKeywords, true},
      {"system", offsetof(Record, SystemList), offsetof(Record, VSelectedSystem), {}, true},
  };
  const auto update = [&](bool refresh) { record.Update(false, refresh); };
  if (!ApplyListChoices(args, record.get(), choices, update, kind.command)) return kExitFailure;
  if (ItemText(record->ID) != before) {
    // The dialog keeps the parameters it holds through a refresh; another
    // product starts from its own.
    std::memset(record->qmdParams, 0, sizeof(record->qmdParams));
    update(true);
  }
  if (!kind.applyChoices(args, record, &error)) {
    std::fprintf(stderr, "%s: %s; nothing was saved\n", kind.command, error.c_str());
    return kExitFailure;
  }
  ReportStaleSystem(record.get(), kind.command);

  if (!preview.Write(library, kind.slots.viewTransform, record.get(), kind.command)) {
    return kExitFailure;
  }

  SetItemText(record->DatabaseMessage, databaseMessage);
  nlohmann::json out = kind.toJson(library, record.get());
  out["preview"] = preview.ToJson();
  if (args.Has("json")) {
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  } else {
    kind.print(library, record.get());
    preview.Print();
  }
  if (WriteExportFile(library, record.get(), !ItemText(record->ID).empty(), exportFile,
                      kind.command) != kExitOk ||
      WriteProductFile(ProductFileFormat::kIfc, library, record.get(),
                       !ItemText(record->ID).empty(), ifcFile, kind.command) != kExitOk ||
      WriteProductFile(ProductFileFormat::kGltf, library, record.get(),
                       !ItemText(record->ID).empty(), gltfFile, kind.command) != kExitOk ||
      WriteReportFile(library, record.get(), !ItemText(record->ID).empty(), out, {}, reportFile,
                      kind.command) != kExitOk) {
    return kExitFailure;
  }
  if (!record.Save() ||
      (args.Has("ductwork-file") && !SaveFrontEndSetting(kDuctworkFileSetting, ductworkFile))) {
    std::fprintf(stderr, "%s: the inputs could not be saved in the settings store\n", kind.command);
    return kExitFailure;
  }
  return kExitOk;
}

// --plug: the named connections plugged, the others open, followed by the
// update that writes them into the model parameters.
template <class Record>
bool ApplyPlugs(const Arguments& args, const RoomSideDialog<Record>& record, const int32_t* states,
                int count, std::string* error) {
  if (!args.Has("plug")) return true;
  bool plugged[15];
  if (!ParsePluggedConnections(args.Value("plug"), states, count, plugged, error)) return false;
  for (int i = 0; i < count; ++i) record->PluggedConnections[i] = plugged[i];
  record.Update(false, false);
  return true;
}

#endif  // KORRIN_MAINUIWIN_ROOMSIDECOMMAND_H_
