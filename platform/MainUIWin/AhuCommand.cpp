// "Korrin ahu": the air handling unit dialog on the command line. It drives
// the library in a dialog's order: initialise the record, restore the last
// inputs from the settings store, apply the user's inputs, update the record
// after every change (rebuilding the lists when they must follow), show the
// result, save the inputs for the next run and release the record's lists.
// The run reads the settings file once and commits it once (SettingsBatch).
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MainUIWin/AhuComparison.h"
#include "MainUIWin/AhuDiagrams.h"
#include "MainUIWin/AhuInputs.h"
#include "MainUIWin/AhuView.h"
#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/IfcFile.h"
#include "MainUIWin/ReportFile.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/Notices.h"
#include "MainUIWin/UnitSelection.h"
#include "UtilityLib/SettingsBatch.h"

namespace {

const char kPrefix[] = "Korrin ahu";

// The option and duct choices, in the dialog's order. Record members by
// offset: they are packed, so they are read and written with memcpy rather
// than through typed member pointers.
const std::vector<ListChoice>& OptionChoices() {
  static const std::vector<ListChoice> choices = {
      {"pre-heater", offsetof(DlgVar, PreHeaterList), offsetof(DlgVar, VSelectedPreHeater),
       {{"none", 10039}, {"electric", 10041}, {"water", 10042}}, true},
      {"after-heater", offsetof(DlgVar, AfterHeaterList), offsetof(DlgVar, VSelectedAfterHeater),
       {{"none", 10039}, {"electric", 10041}, {"water", 10042}}, true},
      {"inspection-side", offsetof(DlgVar, InspectionSideList),
       offsetof(DlgVar, VSelectedInspectionSide), {{"left", 10029}, {"right", 10030}}, true},
      {"silencer", offsetof(DlgVar, SilencerList), offsetof(DlgVar, VSelectedSilencer),
       {{"with", 10046}, {"without", 10047}}, true},
      {"system", offsetof(DlgVar, SystemForAHUList), offsetof(DlgVar, VSelectedSystemForAHU), {},
       false},
      {"supply-duct", offsetof(DlgVar, SupplyDuctList), offsetof(DlgVar, VSelectedSupplyDuct), {},
       false},
      {"outdoor-duct", offsetof(DlgVar, OutdoorDuctList), offsetof(DlgVar, VSelectedOutdoorDuct),
       {}, false},
      {"extract-duct", offsetof(DlgVar, ExtractDuctList), offsetof(DlgVar, VSelectedExtractDuct),
       {}, false},
      {"exhaust-duct", offsetof(DlgVar, ExhaustDuctList), offsetof(DlgVar, VSelectedExhaustDuct),
       {}, false},
  };
  return choices;
}

}  // namespace

int RunAhuCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  const int parsed = ParseDialogArguments(
      arguments, AhuOptions(), "ahu",
      "Selects an air handling unit. Flows and pressures are in the flow and pressure units\n"
      "(l/s and Pa unless chosen otherwise).",
      &args);
  if (parsed >= 0) return parsed;
  // Declared first, so that it commits last when the run ends early.
  SettingsBatch storeBatch;
  const std::string workingDirectory = CurrentDirectory();
  const std::string storedDatabase = ReadStoredLocalDatabase();
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  ReportStartupDatabaseChange(storedDatabase, kPrefix);
  DialogRecord record(library);

  FrontEndSettings settings;
  std::string problem;
  if (!ReadFrontEndSettings(&settings, &problem)) {
    std::fprintf(stderr, "%s: the stored inputs cannot be read: %s\n", kPrefix, problem.c_str());
  }
  AhuUnits units;
  std::string error;
  DiagramRequest diagrams;
  std::string exportFile;
  std::string ifcFile;
  std::string gltfFile;
  std::string reportFile;
  ComparisonOrder order = ComparisonOrder::kSound;
  if (!ChooseUnits(args, &settings, &units, &error) ||
      !ApplyInputs(args, units, workingDirectory, record.get(), &settings, &error) ||
      !ParseDiagramRequest(args, workingDirectory, &diagrams, &error) ||
      !ParseExportRequest(args, workingDirectory, &exportFile, &error) ||
      !ParseIfcRequest(args, workingDirectory, &ifcFile, &error) ||
      !ParseGltfRequest(args, workingDirectory, &gltfFile, &error) ||
      !ParseReportRequest(args, workingDirectory, &reportFile, &error) ||
      !ParseComparisonRequest(args, &order, &error)) {
    std::fprintf(stderr, "Korrin ahu: %s\n", error.c_str());
    return kExitUsage;
  }

  // The first update opens the database and builds the lists; the record's
  // stored position may name another family then, so the option choices
  // are put back once the chosen family is selected again.
  const OptionValues options = TakeOptions(record.get());
  std::string databaseMessage;
  if (!OpenDatabase(library, record.get(), &databaseMessage, kPrefix)) return kExitFailure;
  ReportDatabaseMessage(databaseMessage, record.get(), kPrefix);
  ReportDuctworkFile(record.get(), kPrefix);
  if (args.Has("compare")) {
    return RunAhuComparison(library, record.get(), args, options, OptionChoices(), units, settings,
                            order, kPrefix);
  }

  if (args.Has("unit")) {
    float value = 0;
    if (NoFamilyOffered(record.get()) ||
        !FindChoice(record->UnitTypeList, args.Value("unit"), {}, 0, &value)) {
      std::fprintf(stderr, "Korrin ahu: --unit '%s' is not offered; the choices are %s\n",
                   args.Value("unit").c_str(),
                   NoFamilyOffered(record.get()) ? "none (no unit fits the inputs)"
                                                 : Offered(record->UnitTypeList).c_str());
      return kExitFailure;
    }
    settings.unitFamily = FamilyAt(record.get(), value);
  }
  SelectFamily(library, record.get(), settings.unitFamily, options);

  // The options belong to the selected unit: without one there is nothing
  // to choose them for.
  for (const ListChoice& choice : OptionChoices()) {
    if (!choice.refresh || !args.Has(choice.option)) continue;
    if (!AssessSelection(library, record.get(), settings.unitFamily, *units.flow, *units.pressure)
             .UnitSelected()) {
      std::fprintf(stderr, "Korrin ahu: --%s needs a selected unit type; choose one with --unit\n",
                   choice.option);
      return kExitFailure;
    }
  }
  const auto update = [&](bool refresh) {
    library->DlgVar_UpdateVar(record.get(), false, false, false, refresh);
  };
  if (!ApplyListChoices(args, record.get(), OptionChoices(), update, kPrefix,
                        library->GetTextHandle())) {
    return kExitFailure;
  }

  const AhuSelection selection =
      AssessSelection(library, record.get(), settings.unitFamily, *units.flow, *units.pressure);
  SetItemText(record->DatabaseMessage, databaseMessage);
  AhuView view = {library, record.get(), &selection, units, &settings, {}};
  if (selection.UnitSelected()) {
    view.builtIn = FindBuiltInOptions(library, record.get());
    for (const std::string& sentence : {BuiltInOptionsSentence(record.get(), view.builtIn),
                                        MissingOptionsSentence(record.get(), view.builtIn)}) {
      if (!sentence.empty()) std::fprintf(stderr, "%s: %s\n", kPrefix, sentence.c_str());
    }
  }
  if (args.Has("json")) {
    std::printf("%s\n", AhuToJson(view).dump(2, ' ', false,
                                           nlohmann::json::error_handler_t::replace).c_str());
  } else {
    PrintAhu(view);
  }
  // Nothing is kept for a run whose result did not reach the user.
  if (!OutputWritten(kPrefix)) return kExitFailure;
  // Diagrams are drawn only of a unit the user selected.
  if (diagrams.Any() && !selection.UnitSelected()) {
    std::fprintf(stderr, "%s: no diagram is drawn: no unit is selected (%s)\n", kPrefix,
                 SelectionStateName(selection.state));
    return kExitFailure;
  }
  if (DrawAhuDiagrams(library, record.get(), units, diagrams) != kExitOk) return kExitFailure;
  DrawAhuPagePictures(library, record.get(), units, selection.UnitSelected());
  if (WriteExportFile(library, record.get(), selection.UnitSelected(), exportFile, kPrefix) !=
          kExitOk ||
      WriteProductFile(ProductFileFormat::kIfc, library, record.get(), selection.UnitSelected(),
                       ifcFile, kPrefix) != kExitOk ||
      WriteProductFile(ProductFileFormat::kGltf, library, record.get(), selection.UnitSelected(),
                       gltfFile, kPrefix) != kExitOk) {
    return kExitFailure;
  }
  if (!reportFile.empty()) {
    std::vector<ReportFigure> figures;
    if (selection.UnitSelected()) figures = RecordAhuDiagrams(library, record.get(), units, 800, 600);
    const int written = WriteReportFile(library, record.get(), selection.UnitSelected(),
                                        AhuToJson(view), figures, reportFile, kPrefix);
    if (written != kExitOk) return kExitFailure;
  }
  // A family that is not selected now stays chosen, with the options made
  // for it, for a later run whose inputs it fits.
  if (!selection.UnitSelected()) PutOptions(record.get(), options);

  session.SetReports(LibrarySession::Reports::kHold);
  bool saved = library->DlgVar_SaveToRegistry(record.get(), nullptr) == 0 &&
               SaveFrontEndSettings(settings);
  // The saves reach the file here, while their reports are still held.
  if (storeBatch.Commit(nullptr) != 0) saved = false;
  const std::vector<std::string> reasons = session.TakeHeldReports();
  session.SetReports(LibrarySession::Reports::kShow);
  if (!saved) {
    std::fprintf(stderr, "Korrin ahu: the inputs could not be saved for the next run: %s\n",
                 reasons.empty() ? "the settings store cannot be written" : reasons.front().c_str());
    return kExitFailure;
  }
  return kExitOk;
}
