/*
 * Defines the air handling unit command's options and writes them into the record's input fields.
 * ChooseUnits settles the flow and pressure units, storing explicit choices in the settings.
 * ApplyInputs writes each number option into its 8-character text field, converted into the
 * library's unit, and recomputes the two pressure totals. It also applies the ductwork file, the
 * record options and the ceiling plate. MissingInputs then lists, in the library's words, each
 * required flow or pressure field still empty, a height outside the allowed range and a missing
 * silencer choice.
 */
#include "MainUIWin/AhuInputs.h"

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "MainUIWin/AhuDiagrams.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/IfcFile.h"
#include "MainUIWin/ReportFile.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"

namespace {

// The unit may be placed at heights from -10000 to 10000 mm.
const double kLowestHeight = -10000;
// Reading --height does not enforce this range; MissingInputs reports a height outside it.
const double kHighestHeight = 10000;

struct QuantityOption {
  // The option name, without the leading dashes.
  const char* option;
  // Points at one of the record's 8-byte text fields, which SetQuantityField overwrites.
  char* field;
  const DisplayUnit* unit;  // null: millimetres, negative values allowed
};

// Sets a number field from its option: checked, converted into the
// library's unit and written as the field's text. An empty value clears it.
bool SetQuantityField(const Arguments& args, const QuantityOption& number, std::string* error) {
  // An absent option leaves the field as the record had it.
  if (!args.Has(number.option)) return true;
  const std::string value = args.Value(number.option);
  const std::string what = std::string("--") + number.option + ": '" + value + "' ";
  if (value.empty()) {
    // A cleared flow or pressure field is then listed by MissingInputs as not entered.
    SetItemText(number.field, 8, "");
    return true;
  }
  double entered = 0;
  std::string problem;
  if (!ReadPlainNumber(value, &entered, &problem)) {
    *error = what + problem;
    return false;
  }
  // Only flows and pressures refuse negatives; the height, having no unit, may be below zero.
  if (number.unit != nullptr && entered < 0) {
    *error = what + "is negative; flows and pressures are 0 or more";
    return false;
  }
  // Converts into the library's unit by multiplying with the unit's base: with a base of 2, an
  // entered 50 is stored as 100. The height is stored as entered.
  const double base = number.unit != nullptr ? entered * number.unit->base : entered;
  // The entered and the converted values are both checked, so a unit with a large base cannot push
  // a modest entry past kLargestInput.
  if (std::fabs(entered) > kLargestInput || std::fabs(base) > kLargestInput) {
    *error = what + "is too large";
    return false;
  }
  SetItemText(number.field, 8, EditFieldText(base));
  return true;
}

// A number field's value; 0 when it holds no number.
double FieldNumber(const char (&field)[8]) { return std::strtod(ItemText(field).c_str(), nullptr); }

// The dialog shows the sum of the two part pressures of each side.
void FillTotals(DlgVar* record) {
  auto total = [](const char (&a)[8], const char (&b)[8], char (&out)[8]) {
    // Both parts empty clears the total. With one part entered, the empty one reads as 0, so
    // outdoor 50 with supply empty gives a total of 50.
    if (a[0] == 0 && b[0] == 0) {
      SetItemText(out, "");
      return;
    }
    SetItemText(out, EditFieldText(FieldNumber(a) + FieldNumber(b)));
  };
  // Outdoor plus supply make the first total; extract plus exhaust make the second.
  total(record->IEditOutdoorAir_PA, record->IEditSupplyAir_PA, record->IEditTotal_PA);
  total(record->IEditExtractAir_PA, record->IEditExhaustAir_PA, record->IEditTotal2_PA);
}

}  // namespace

const std::vector<FlagDescription>& AhuOptions() {
  // Built on the first call and returned by reference, so every caller shares one table.
  static const std::vector<FlagDescription> options = WithRecordOptions({
      {"supply-flow", "FLOW", "supply air flow in the flow unit (empty text clears it)"},
      {"extract-flow", "FLOW", "extract air flow"},
      {"outdoor-pressure", "PRESSURE", "pressure demand on the outdoor side"},
      {"supply-pressure", "PRESSURE", "pressure demand on the supply side"},
      {"extract-pressure", "PRESSURE", "pressure demand on the extract side"},
      {"exhaust-pressure", "PRESSURE", "pressure demand on the exhaust side"},
      {"height", "MM", "installation height from the bottom, mm (-10000 to 10000)"},
      {"flow-unit", "UNIT", "unit of flows: l/s, m3/h or cfm (kept for the next run)"},
      {"pressure-unit", "UNIT", "unit of pressures: Pa or inwg (kept for the next run)"},
      {"unit", "TYPE", "unit type: its number in the list or its product code"},
      {"pre-heater", "CHOICE", "none, electric, water, a code (10039) or the list text"},
      {"after-heater", "CHOICE", "none, electric, water, a code or the list text"},
      {"inspection-side", "CHOICE", "left, right, a code (10029) or the list text"},
      {"silencer", "CHOICE", "with, without, a code (10046) or the list text"},
      {"ceiling-plate", "yes|no", "choose the optional ceiling mounting plate"},
      {"ductwork-file", "PATH", "the CAD project's ductwork system file (empty text: none)"},
      {"system", "ID", "ductwork system of the unit"},
      {"supply-duct", "ID", "ductwork system of the supply connection"},
      {"outdoor-duct", "ID", "ductwork system of the outdoor connection"},
      {"extract-duct", "ID", "ductwork system of the extract connection"},
      {"exhaust-duct", "ID", "ductwork system of the exhaust connection"},
      kFanDiagramOption,
      kSoundDiagramOption,
      kDiagramSizeOption,
      kExportOption,
      kIfcOption,
      kGltfOption,
      kReportOption,
      {"compare", nullptr, "show every unit type that fits side by side; saves nothing"},
      {"sort", "KEY", "order of --compare: sound (default), fan-speed or size"},
  });
  return options;
}

bool ChooseUnits(const Arguments& args, FrontEndSettings* settings, AhuUnits* units,
                 std::string* error) {
  // Each kind ties an option to its list of units, its keyword stored in the settings, and the
  // pointer in units to set.
  struct {
    const char* option;
    const std::vector<DisplayUnit>& all;
    std::string* stored;
    const DisplayUnit** chosen;
  } kinds[] = {
      {"flow-unit", FlowUnits(), &settings->flowUnit, &units->flow},
      {"pressure-unit", PressureUnits(), &settings->pressureUnit, &units->pressure},
  };
  for (auto& kind : kinds) {
    if (args.Has(kind.option)) {
      const DisplayUnit* unit = FindUnit(kind.all, args.Value(kind.option));
      if (unit == nullptr) {
        std::string known;
        // The error names every known keyword, comma-separated.
        for (const DisplayUnit& u : kind.all) known += std::string(known.empty() ? "" : ", ") + u.keyword;
        *error = std::string("--") + kind.option + ": '" + args.Value(kind.option) +
                 "' is not a unit; the units are " + known;
        return false;
      }
      *kind.stored = unit->keyword;
    }
    *kind.chosen = &UnitOrDefault(kind.all, *kind.stored);
  }
  return true;
}

bool ApplyInputs(const Arguments& args, const AhuUnits& units,
                 const std::string& workingDirectory, DlgVar* record, FrontEndSettings* settings,
                 std::string* error) {
  // Both unit pointers must be set, as ChooseUnits leaves them, since flows and pressures are
  // converted through them.
  const QuantityOption numbers[] = {
      {"supply-flow", record->IEditSupply_LS, units.flow},
      {"extract-flow", record->IEditExtract_LS, units.flow},
      {"outdoor-pressure", record->IEditOutdoorAir_PA, units.pressure},
      {"supply-pressure", record->IEditSupplyAir_PA, units.pressure},
      {"extract-pressure", record->IEditExtractAir_PA, units.pressure},
      {"exhaust-pressure", record->IEditExhaustAir_PA, units.pressure},
      {"height", record->IEditHeightFromBottom_MM, nullptr},
  };
  // The first refused number stops the run; fields written before it keep their new text.
  for (const QuantityOption& n : numbers) {
    if (!SetQuantityField(args, n, error)) return false;
  }
  // The totals are computed after all parts are written, so they reflect this run's values.
  FillTotals(record);

  // The ductwork file the user named before, unless an option names another.
  if (!SetPathField("ductwork-file", settings->ductworkFile, record->DuctworkSystemFile,
                    sizeof(record->DuctworkSystemFile), error) ||
      !ApplyRecordOptions(args, workingDirectory, record, error)) {
    return false;
  }
  // The settings keep whatever the field now holds, so a path given or cleared in this run becomes
  // the next run's default.
  settings->ductworkFile = ItemText(record->DuctworkSystemFile);
  if (args.Has("ceiling-plate")) {
    std::string plate = args.Value("ceiling-plate");
    if (plate != "yes" && plate != "no") {
      *error = "--ceiling-plate: expected yes or no, not '" + plate + "'";
      return false;
    }
    // "yes" sets the flag and "no" clears it; any other text was refused above.
    record->lastCeilingWithoutMountingPlateSelection = plate == "yes";
  }
  return true;
}

std::vector<std::string> MissingInputs(C_BLDll* library, const DlgVar* record) {
  std::vector<std::string> missing;
  const struct {
    const char (&field)[8];
    int text;
  } needed[] = {
      {record->IEditSupply_LS, kWordSupplyFlowNotEntered},
      {record->IEditExtract_LS, kWordExtractFlowNotEntered},
      {record->IEditOutdoorAir_PA, kWordOutdoorPressureNotEntered},
      {record->IEditSupplyAir_PA, kWordSupplyPressureNotEntered},
      {record->IEditExtractAir_PA, kWordExtractPressureNotEntered},
      {record->IEditExhaustAir_PA, kWordExhaustPressureNotEntered},
  };
  for (const auto& n : needed) {
    // A first byte of zero means the field is empty.
    if (n.field[0] == 0) missing.push_back(FrontEndText(library, n.text));
  }
  // An empty or non-numeric height reads as 0, which lies inside the range and is not reported.
  const double height = std::strtod(ItemText(record->IEditHeightFromBottom_MM).c_str(), nullptr);
  if (height < kLowestHeight || height > kHighestHeight) {
    missing.push_back(FillIn(FrontEndText(library, kWordHeightOutside),
                             {ItemText(record->IEditHeightFromBottom_MM)}));
  }
  // A silencer value of 0 means no choice was made.
  if (record->VSelectedSilencer == 0) missing.push_back(FrontEndText(library, kWordNoSilencerChoice));
  return missing;
}
