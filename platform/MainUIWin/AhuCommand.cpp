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
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/LibrarySession.h"

namespace {

const std::vector<FlagDescription>& AhuOptions() {
  static const std::vector<FlagDescription> options = {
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
      {"database", "local|portal", "use the local database file or the portal's newest"},
      {"database-file", "PATH", "the local product database file (implies --database local)"},
      {"language", "N", "language of the texts (1512 English, 1503 German)"},
      kFanDiagramOption,
      kSoundDiagramOption,
      kDiagramSizeOption,
      {"json", nullptr, "print the result as JSON"},
      {"help", nullptr, "show this help"},
  };
  return options;
}

// Sets a fixed text field of the record from an option, checking that the
// value is a number that fits. An empty value clears the field.
bool SetNumberField(const Arguments& args, const char* option, char* field, std::size_t width,
                    std::string* error) {
  if (!args.Has(option)) return true;
  std::string value = args.Value(option);
  if (!value.empty()) {
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != 0 || !std::isfinite(number)) {
      *error = std::string("--") + option + ": '" + value + "' is not a number";
      return false;
    }
    if (value.size() >= width) {
      *error = std::string("--") + option + ": '" + value + "' is longer than " +
               std::to_string(width - 1) + " characters";
      return false;
    }
  }
  SetItemText(field, width, value);
  return true;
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

// The user's current directory; the library works in the program directory,
// so relative paths are resolved before it starts.
std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : "";
}

std::string AbsolutePath(const std::string& path, const std::string& directory) {
  if (path.empty() || path[0] == '/' || directory.empty()) return path;
  return directory + "/" + path;
}

// Copies a path option into a fixed field of width bytes (terminator
// included); false when it does not fit.
bool SetPathField(const std::string& option, const std::string& path, char* field,
                  std::size_t width, std::string* error) {
  if (path.size() >= width) {
    *error =
        "--" + option + ": the path is longer than " + std::to_string(width - 1) + " characters";
    return false;
  }
  SetItemText(field, width, path);
  return true;
}

bool ApplyInputs(const Arguments& args, const std::string& workingDirectory, DlgVar* record,
                 std::string* error) {
  struct NumberOption {
    const char* option;
    char* field;
  } numbers[] = {
      {"supply-flow", record->IEditSupply_LS},
      {"extract-flow", record->IEditExtract_LS},
      {"outdoor-pressure", record->IEditOutdoorAir_PA},
      {"supply-pressure", record->IEditSupplyAir_PA},
      {"extract-pressure", record->IEditExtractAir_PA},
      {"exhaust-pressure", record->IEditExhaustAir_PA},
      {"height", record->IEditHeightFromBottom_MM},
  };
  for (const NumberOption& n : numbers) {
    if (!SetNumberField(args, n.option, n.field, 8, error)) return false;
  }
  FillTotals(record);

  if (args.Has("database-file")) {
    if (!SetPathField("database-file", AbsolutePath(args.Value("database-file"), workingDirectory),
                      record->ZK_DB_Local_Name, sizeof(record->ZK_DB_Local_Name), error)) {
      return false;
    }
    record->VRadioGroupDatabase = 1.0f;
  }
  if (args.Has("database")) {
    std::string route = args.Value("database");
    if (route != "local" && route != "portal") {
      *error = "--database: expected 'local' or 'portal', not '" + route + "'";
      return false;
    }
    record->VRadioGroupDatabase = route == "local" ? 1.0f : 2.0f;
  }
  if (args.Has("ductwork-file") &&
      !SetPathField("ductwork-file", AbsolutePath(args.Value("ductwork-file"), workingDirectory),
                    record->DuctworkSystemFile, sizeof(record->DuctworkSystemFile), error)) {
    return false;
  }
  if (args.Has("ceiling-plate")) {
    std::string plate = args.Value("ceiling-plate");
    if (plate != "yes" && plate != "no") {
      *error = "--ceiling-plate: expected 'yes' or 'no'";
      return false;
    }
    record->lastCeilingWithoutMountingPlateSelection = plate == "yes";
  }
  if (args.Has("language")) {
    const std::string language = args.Value("language");
    char* end = nullptr;
    const long number = std::strtol(language.c_str(), &end, 10);
    if (language.empty() || *end != 0 || number < 0 || number > 99999) {
      *error = "--language: '" + language + "' is not a language number";
      return false;
    }
    record->LanguageID = static_cast<int32_t>(number);
  }
  return true;
}

// Brings the record's database choice into effect with the first update of
// the run. When it leaves no database open (the portal route failed and
// switched the choice back to the local file, or the local file was not
// usable and the default file takes its place), the next update opens the
// local choice, as a dialog's next update would. Returns the messages for
// the user; the later updates clear the record's own.
std::string OpenDatabase(C_BLDll* library, DlgVar* record) {
  {
    DownloadProgressBar progress(stderr);
    library->DlgVar_UpdateVar(record, true, true, false, true);
  }
  std::string message = ItemText(record->DatabaseMessage);
  if (library->GetDatabaseHandle() < 0) {
    library->DlgVar_UpdateVar(record, true, true, false, true);
    const std::string more = ItemText(record->DatabaseMessage);
    if (!more.empty()) message += (message.empty() ? "" : "\n") + more;
  }
  return message;
}

struct Keyword {
  const char* word;
  float code;
};

// Finds the item a choice names: a keyword, a value (code or position) or
// the item's text, compared without regard to case.
bool FindChoice(const ComboListData* list, const std::string& choice,
                const std::vector<Keyword>& keywords, float* value) {
  float wanted = NAN;
  for (const Keyword& k : keywords) {
    if (strcasecmp(choice.c_str(), k.word) == 0) wanted = k.code;
  }
  char* end = nullptr;
  double number = std::strtod(choice.c_str(), &end);
  if (std::isnan(wanted) && end != choice.c_str() && *end == 0) wanted = static_cast<float>(number);
  for (const ComboListData* item : ListItems(list)) {
    bool match = std::isnan(wanted)
                     ? strcasecmp(ItemText(item->Text).c_str(), choice.c_str()) == 0
                     : std::fabs(item->Value - wanted) < 0.0001;
    if (match) {
      *value = item->Value;
      return true;
    }
  }
  return false;
}

std::string Offered(const ComboListData* list) {
  std::string all;
  for (const ComboListData* item : ListItems(list)) {
    if (!all.empty()) all += ", ";
    all += "'" + ItemText(item->Text) + "'";
  }
  return all.empty() ? "none" : all;
}

}  // namespace

int RunAhuCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  if (!args.Parse(arguments, AhuOptions())) {
    std::fprintf(stderr, "Korrin ahu: %s (see 'Korrin ahu --help')\n", args.error().c_str());
    return kExitUsage;
  }
  if (args.Has("help")) {
    std::printf("Usage: Korrin ahu [OPTIONS]\n\nSelects an air handling unit. Inputs are kept in "
                "the settings store for the next run.\n\nOptions:\n");
    PrintOptions(AhuOptions());
    return kExitOk;
  }
  const std::string workingDirectory = CurrentDirectory();
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  DialogRecord record(library);

  std::string error;
  int status = kExitOk;
  DiagramRequest diagrams;
  if (!ApplyInputs(args, workingDirectory, record.get(), &error) ||
      !ParseDiagramRequest(args, workingDirectory, &diagrams, &error)) {
    std::fprintf(stderr, "Korrin ahu: %s\n", error.c_str());
    status = kExitUsage;
  }
  std::string databaseMessage;
  if (status == kExitOk) {
    databaseMessage = OpenDatabase(library, record.get());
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
  struct Choice {
    const char* option;
    std::size_t list;
    std::size_t chosen;
    std::vector<Keyword> keywords;
    bool refresh;
  };
  const std::vector<Choice> choices = {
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
  for (const Choice& choice : choices) {
    if (status != kExitOk || !args.Has(choice.option)) continue;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(record.get());
    ComboListData* list;
    std::memcpy(&list, bytes + choice.list, sizeof(list));
    float value = 0;
    if (!FindChoice(list, args.Value(choice.option), choice.keywords, &value)) {
      std::fprintf(stderr, "Korrin ahu: --%s '%s' is not offered; the choices are %s\n",
                   choice.option, args.Value(choice.option).c_str(), Offered(list).c_str());
      status = kExitFailure;
      break;
    }
    std::memcpy(bytes + choice.chosen, &value, sizeof(value));
    library->DlgVar_UpdateVar(record.get(), false, false, false, choice.refresh);
  }

  if (status == kExitOk) {
    SetItemText(record->DatabaseMessage, databaseMessage);
    if (args.Has("json")) {
      std::printf("%s\n", AhuToJson(record.get()).dump(2).c_str());
    } else {
      PrintAhu(library, record.get());
    }
    status = DrawAhuDiagrams(library, record.get(), diagrams);
    if (status == kExitOk) library->DlgVar_SaveToRegistry(record.get(), nullptr);
  }
  return status;
}
