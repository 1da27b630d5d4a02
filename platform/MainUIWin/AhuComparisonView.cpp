/*
 * Turns a Comparison into the compare command's terminal table and its JSON. Each cell and member
 * is read from the row's own JSON view through JSON pointers, so a value the library did not
 * compute shows as "-" in the table and as null in the JSON. PrintComparison prints the entered
 * inputs first, then a header line and one line per row, with columns sized in characters rather
 * than bytes. ComparisonToJson reuses the inputs and display units of AhuToJson and copies a fixed
 * set of members from each view.
 */
#include "MainUIWin/AhuComparisonView.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"

namespace {

// Text numbers of the comparison's words (data/text/*-comparison.txt).
enum ComparisonText {
  // The numbers count up by one from kTextTitle in this order, so inserting a name would shift
  // every number after it; kTextVoltage is pinned to its own number instead.
  kTextTitle = 27001, kTextBySound, kTextByFanSpeed, kTextBySize, kTextUnitType, kTextUnit,
  kTextFan, kTextInRange, kTextPressureDemand, kTextSound, kTextSize, kTextAccessories,
  kTextYes, kTextNo, kTextVoltage = 27018,
};
// The word for a unit without accessories; it lies outside the enum's run of numbers.
const int kTextNone = 20027;

// The members of a row's view that the comparison carries.
const char* const kRowMembers[] = {
    "identity",    "selection",       "operatingPoint", "connections",
    "sound",       "accessories",     "builtInDeclined", "chosenMissing",
};

// A number of a view as the text shows it: with decimals, or "-" when the
// library did not compute it.
std::string Shown(const nlohmann::json& value, int decimals, const std::string& suffix = "") {
  // Any non-number becomes "-", including a member the view lacks (null). With 1 decimal, 12.345
  // gives "12.3" and null gives "-"; the suffix is added only to real numbers.
  if (!value.is_number()) return "-";
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value.get<double>());
  return text + suffix;
}

// Resolves a pointer such as "/sound/totalA" against the view; where it leads nowhere the result
// is a null json, which Shown turns into "-".
nlohmann::json At(const nlohmann::json& view, const char* pointer) {
  return view.value(nlohmann::json::json_pointer(pointer), nlohmann::json());
}

// A fan speed as the results say it: a step, a percentage or volts by the
// unit's fan type, so without a unit, and without a decimal of 0.
std::string SpeedText(const nlohmann::json& speed) {
  std::string text = Shown(speed, 1);
  // Strips only a trailing ".0": 3.0 becomes "3", 12.5 stays "12.5", and "-" is too short to be
  // touched.
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

// The two sides of a pair of values, supply first.
std::string Sides(const nlohmann::json& view, const char* pointer,
                  const std::function<std::string(const nlohmann::json&)>& shown) {
  // The pointer names an object with "supply" and "extract" members; each is formatted by shown,
  // and the two are joined as "supply / extract".
  const nlohmann::json pair = At(view, pointer);
  return shown(pair.value("supply", nlohmann::json())) + " / " +
         shown(pair.value("extract", nlohmann::json()));
}

std::string AccessoriesText(const nlohmann::json& view, const std::string& none) {
  std::string text;
  // Each accessory gets a check box, "[x] " when checked and "[ ] " when not, and the entries are
  // comma-separated; an empty list yields the word for none.
  for (const nlohmann::json& item : At(view, "/accessories")) {
    text += std::string(text.empty() ? "" : ", ") + (item.value("checked", false) ? "[x] " : "[ ] ") +
            item.value("text", std::string());
  }
  return text.empty() ? none : text;
}

// One line of the table, cell by cell.
std::vector<std::string> RowCells(C_BLDll* library, const nlohmann::json& view,
                                  const DisplayUnit& pressure) {
  // Words are fetched by their text number through the library, so the table's words follow its
  // text database.
  const auto word = [library](int number) { return FrontEndText(library, number); };
  const auto inRange = [&](const char* pointer) {
    const nlohmann::json out = At(view, pointer);
    // The view stores whether a side is out of range, while the column asks whether it is in
    // range. So true shows the "no" word, false shows "yes", and a missing flag shows "-".
    return out.is_boolean() ? word(out.get<bool>() ? kTextNo : kTextYes) : std::string("-");
  };
  // The cells follow the header order of PrintComparison: unit type, unit, fan speed, voltage, in
  // range, pressure demand with the pressure label, sound at supply / extract / total, supply
  // connection size, accessories.
  return {
      At(view, "/identity/familyId").get<std::string>(),
      At(view, "/identity/id").get<std::string>(),
      Sides(view, "/operatingPoint/fanSpeed", SpeedText),
      Sides(view, "/operatingPoint/voltage",
            [](const nlohmann::json& volts) { return Shown(volts, 0, " V"); }),
      inRange("/operatingPoint/outOfRange/supply") + " / " +
          inRange("/operatingPoint/outOfRange/extract"),
      Shown(At(view, "/connections/supply/pressureDemand"), pressure.decimals) + " / " +
          Shown(At(view, "/connections/extract/pressureDemand"), pressure.decimals) + " " +
          pressure.label,
      Shown(At(view, "/sound/connectionTotalsA/supply"), 0) + " / " +
          Shown(At(view, "/sound/connectionTotalsA/extract"), 0) + " / " +
          Shown(At(view, "/sound/totalA"), 0),
      Shown(At(view, "/connections/supply/size"), 0, " mm"),
      AccessoriesText(view, word(kTextNone)),
  };
}

int OrderText(ComparisonOrder order) {
  switch (order) {
    case ComparisonOrder::kSound:
      return kTextBySound;
    case ComparisonOrder::kFanSpeed:
      return kTextByFanSpeed;
    case ComparisonOrder::kSize:
      return kTextBySize;
  }
  // Reached only by a value outside the three enumerators; such a value reads as the sound order.
  return kTextBySound;
}

}  // namespace

void PrintComparison(const AhuView& inputs, const Comparison& comparison,
                     ComparisonOrder order) {
  C_BLDll* library = inputs.library;
  const auto word = [library](int number) { return FrontEndText(library, number); };
  PrintAhuInputs(inputs);
  // The title text has one slot, filled with the word of the sort order.
  std::printf("\n%s\n\n", FillIn(word(kTextTitle), {word(OrderText(order))}).c_str());
  // The header is the first line, so the width pass below measures the header words too.
  std::vector<std::vector<std::string>> lines = {{
      word(kTextUnitType), word(kTextUnit), word(kTextFan), word(kTextVoltage), word(kTextInRange),
      word(kTextPressureDemand), word(kTextSound), word(kTextSize), word(kTextAccessories),
  }};
  for (const ComparisonRow& row : comparison.rows) {
    // Pressure decimals and label come from the pressure unit the user chose.
    lines.push_back(RowCells(library, row.view, *inputs.units.pressure));
  }
  // Columns as wide as their widest cell (characters, not bytes).
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const auto& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      std::size_t columns = 0;
      // UTF-8 continuation bytes (10xxxxxx) are not counted. So "ü", stored as two bytes, counts
      // as one column, and lines with accented words still align.
      for (char c : line[i]) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      widths[i] = std::max(widths[i], columns);
    }
  }
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Every cell but the last is padded to its column width plus two spaces of gap. The last
      // cell is left as it is, so lines carry no trailing blanks.
      text += i + 1 < line.size() ? PaddedTo(line[i], widths[i] + 2) : line[i];
    }
    std::printf("%s\n", text.c_str());
  }
}

nlohmann::json ComparisonToJson(const AhuView& inputs, const Comparison& comparison,
                                ComparisonOrder order) {
  // The inputs and display units come from the single-unit JSON of the same AhuView, so both
  // outputs describe the inputs alike.
  const nlohmann::json start = AhuToJson(inputs);
  nlohmann::json units = nlohmann::json::array();
  for (const ComparisonRow& row : comparison.rows) {
    nlohmann::json entry = nlohmann::json::object();
    // Only the members in kRowMembers are carried. A member a view lacks becomes null rather than
    // being dropped, so every entry has the same keys.
    for (const char* member : kRowMembers) entry[member] = row.view.value(member, nlohmann::json());
    units.push_back(entry);
  }
  nlohmann::json leftOut = nlohmann::json::array();
  for (const LeftOutUnitType& family : comparison.leftOut) {
    leftOut.push_back({{"unitType", family.unitType}, {"reason", family.reason}});
  }
  // Here "units" holds the compared unit types, so the single-unit JSON's "units" (the display
  // units) is renamed "displayUnits".
  return {
      {"sort", ComparisonOrderName(order)},
      {"inputs", start["inputs"]},
      {"displayUnits", start["units"]},
      {"units", units},
      {"leftOut", leftOut},
  };
}
