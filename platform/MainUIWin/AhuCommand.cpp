// "Korrin ahu": the air handling unit dialog on the command line. It drives
// the library in a dialog's order: initialise the record, restore the last
// inputs from the settings store, apply the user's inputs, update the record
// after every change (rebuilding the lists when they must follow), show the
// result, save the inputs for the next run and release the record's lists.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MainUIWin/AhuDiagrams.h"
#include "MainUIWin/AhuView.h"
#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/LibrarySession.h"

namespace {

const std::vector<FlagDescription>& AhuOptions() {
  static const std::vector<FlagDescription> options = WithRecordOptions({
      {"supply-flow", "L/S", "supply air flow, l/s (empty text clears it)"},
      {"extract-flow", "L/S", "extract air flow, l/s"},
      {"outdoor-pressure", "PA", "pressure demand on the outdoor side, Pa"},
      {"supply-pressure", "PA", "pressure demand on the supply side, Pa"},
      {"extract-pressure", "PA", "pressure demand on the extract side, Pa"},
      {"exhaust-pressure", "PA", "pressure demand on the exhaust side, Pa"},
      {"height", "MM", "installation height from the bottom, mm"},
      {"unit", "TYPE", "unit type: its number in the list or its product code"},
      {"pre-heater", "CHOICE", "none, electric, water, a code (10039) or the list text"},
      {"after-heater", "CHOICE", "none, electric, water, a code or the list text"},
      {"inspection-side", "CHOICE", "left, right, a code (10029) or the list text"},
      {"silencer", "CHOICE", "with, without, a code (10046) or the list text"},
      {"ceiling-plate", "yes|no", "choose the optional ceiling mounting plate"},
      {"ductwork-file", "PATH", "the CAD project's ductwork system file"},
      {"system", "ID", "ductwork system of the unit"},
      {"supply-duct", "ID", "ductwork system of the supply connection"},
      {"outdoor-duct", "ID", "ductwork system of the outdoor connection"},
      {"extract-duct", "ID", "ductwork system of the extract connection"},
      {"exhaust-duct", "ID", "ductwork system of the exhaust connection"},
      kFanDiagramOption,
      kSoundDiagramOption,
      kDiagramSizeOption,
      kExportOption,
  });
  return options;
}

// A number field's value; 0 when it holds no number.
double FieldNumber(const char (&field)[8]) { return std::strtod(ItemText(field).c_str(), nullptr); }

// The dialog shows the sum of the two part pressures of each side.
void FillTotals(DlgVar* record) {
  auto total = [](const char (&a)[8], const char (&b)[8], char (&out)[8]) {
    if (a[0] == 0 && b[0] == 0) {
      SetItemText(out, "");
      return;
    }
    // The field holds 7 characters; a sum too long for plain notation is
    // written in exponent notation rather than cut.
    double sum = FieldNumber(a) + FieldNumber(b);
    char text[32];
    std::snprintf(text, sizeof(text), "%g", sum);
    if (std::strlen(text) > 7) std::snprintf(text, sizeof(text), "%.1e", sum);
    SetItemText(out, text);
  };
  total(record->IEditOutdoorAir_PA, record->IEditSupplyAir_PA, record->IEditTotal_PA);
  total(record->IEditExtractAir_PA, record->IEditExhaustAir_PA, record->IEditTotal2_PA);
}

bool ApplyInputs(const Arguments& args, const std::string& workingDirectory, DlgVar* record,
                 std::string* error) {
  const std::vector<NumberOption> numbers = {
      {"supply-flow", record->IEditSupply_LS},
      {"extract-flow", record->IEditExtract_LS},
      {"outdoor-pressure", record->IEditOutdoorAir_PA},
      {"supply-pressure", record->IEditSupplyAir_PA},
      {"extract-pressure", record->IEditExtractAir_PA},
      {"exhaust-pressure", record->IEditExhaustAir_PA},
      {"height", record->IEditHeightFromBottom_MM},
  };
  if (!SetNumberFields(args, numbers, error)) return false;
  FillTotals(record);

  if (!ApplyRecordOptions(args, workingDirectory, record, error)) return false;
  if (args.Has("ceiling-plate")) {
    std::string plate = args.Value("ceiling-plate");
    if (plate != "yes" && plate != "no") {
      *error = "--ceiling-plate: expected 'yes' or 'no'";
      return false;
    }
    record->lastCeilingWithoutMountingPlateSelection = plate == "yes";
  }
  return true;
}

}  // namespace

int RunAhuCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  const int parsed = ParseDialogArguments(arguments, AhuOptions(), "ahu", "Selects an air handling unit.", &args);
  if (parsed >= 0) return parsed;
  const std::string workingDirectory = CurrentDirectory();
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  DialogRecord record(library);

  std::string error;
  int status = kExitOk;
  DiagramRequest diagrams;
  std::string exportFile;
  if (!ApplyInputs(args, workingDirectory, record.get(), &error) ||
      !ParseDiagramRequest(args, workingDirectory, &diagrams, &error) ||
      !ParseExportRequest(args, workingDirectory, &exportFile, &error)) {
    std::fprintf(stderr, "Korrin ahu: %s\n", error.c_str());
    status = kExitUsage;
  }
  std::string databaseMessage;
  if (status == kExitOk) {
    databaseMessage = OpenRecordDatabase(
        library, [&] { library->DlgVar_UpdateVar(record.get(), true, true, false, true); },
        record->DatabaseMessage);
    if (library->GetDatabaseHandle() < 0) {
      std::fprintf(stderr, "Korrin ahu: no product database could be opened\n%s\n",
                   databaseMessage.c_str());
      status = kExitFailure;
    }
  }

  // Choices follow the lists they are made in: each one is applied after
  // the update that built its list, and the lists after it are rebuilt.
  // Record members by offset: they are packed, so they are read and
  // written with memcpy rather than through typed member pointers.
  const std::vector<ListChoice> choices = {
      {"unit", offsetof(DlgVar, UnitTypeList), offsetof(DlgVar, VSelectedUnitType), {}, true},
      {"pre-heater", offsetof(DlgVar, PreHeaterList), offsetof(DlgVar, VSelectedPreHeater),
       {{"none", 10039}, {"electric", 10041}, {"water", 10042}}, true},
      {"after-heater", offsetof(DlgVar, AfterHeaterList), offsetof(DlgVar, VSelectedAfterHeater),
       {{"none", 10039}, {"electric", 10041}, {"water", 10042}}, true},
      {"inspection-side", offsetof(DlgVar, InspectionSideList), offsetof(DlgVar, VSelectedInspectionSide),
       {{"left", 10029}, {"right", 10030}}, true},
      {"silencer", offsetof(DlgVar, SilencerList), offsetof(DlgVar, VSelectedSilencer),
       {{"with", 10046}, {"without", 10047}}, true},
      {"system", offsetof(DlgVar, SystemForAHUList), offsetof(DlgVar, VSelectedSystemForAHU), {}, false},
      {"supply-duct", offsetof(DlgVar, SupplyDuctList), offsetof(DlgVar, VSelectedSupplyDuct), {}, false},
      {"outdoor-duct", offsetof(DlgVar, OutdoorDuctList), offsetof(DlgVar, VSelectedOutdoorDuct), {}, false},
      {"extract-duct", offsetof(DlgVar, ExtractDuctList), offsetof(DlgVar, VSelectedExtractDuct), {}, false},
      {"exhaust-duct", offsetof(DlgVar, ExhaustDuctList), offsetof(DlgVar, VSelectedExhaustDuct), {}, false},
  };
  const auto update = [&](bool refresh) {
    library->DlgVar_UpdateVar(record.get(), false, false, false, refresh);
  };
  if (status == kExitOk && !ApplyListChoices(args, record.get(), choices, update, "Korrin ahu")) {
    status = kExitFailure;
  }

  if (status == kExitOk) {
    SetItemText(record->DatabaseMessage, databaseMessage);
    if (args.Has("json")) {
      std::printf("%s\n", AhuToJson(record.get()).dump(2).c_str());
    } else {
      PrintAhu(library, record.get());
    }
    status = DrawAhuDiagrams(library, record.get(), diagrams);
    if (status == kExitOk) {
      status = WriteExportFile(library, record.get(), UnitSelected(record.get()), exportFile,
                               "Korrin ahu");
    }
    if (status == kExitOk) library->DlgVar_SaveToRegistry(record.get(), nullptr);
  }
  return status;
}
