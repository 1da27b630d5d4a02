/*
 * Unit tables and number texts for flows and pressures. A DisplayUnit's base is the size of one
 * unit in the table's first unit, so FormatInUnit and RoundedInUnit divide by it. FindUnit maps
 * other spellings to a keyword, then matches that keyword or the unit's label without regard to
 * case. ReadPlainNumber checks the text before strtod converts it; EditFieldText and
 * RoundedAsPrinted shape values for display.
 */
#include "MainUIWin/Quantities.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Spelling {
  const char* text;
  const char* keyword;
};

// Other ways people write the units.
const Spelling kSpellings[] = {
    {"ls", "l/s"},      {"m3h", "m3/h"},      {"m^3/h", "m3/h"}, {"cmh", "m3/h"},
    {"in. wg.", "inwg"}, {"in wg", "inwg"},   {"in.wg", "inwg"}, {"inh2o", "inwg"},
    {"\"wg", "inwg"},
};

}  // namespace

const std::vector<DisplayUnit>& FlowUnits() {
  static const std::vector<DisplayUnit> units = {
      {"l/s", "l/s", 1.0, 2},
      {"m3/h", "m\xC2\xB3/h", 1.0 / 3.6, 2},
      {"cfm", "cfm", 0.47194745, 2},
  };
  return units;
}

const std::vector<DisplayUnit>& PressureUnits() {
  static const std::vector<DisplayUnit> units = {
      {"Pa", "Pa", 1.0, 2},
      {"inwg", "in. wg.", 249.08891, 3},
  };
  return units;
}

const DisplayUnit* FindUnit(const std::vector<DisplayUnit>& units, const std::string& name) {
  std::string keyword = name;
  for (const Spelling& spelling : kSpellings) {
    // Only a whole-name, case-blind match is replaced, so "CMH" becomes "m3/h"; a name with no
    // match is kept as given.
    if (strcasecmp(name.c_str(), spelling.text) == 0) keyword = spelling.keyword;
  }
  for (const DisplayUnit& unit : units) {
    // Accepting the label as well lets a displayed unit, typed back in, find its entry.
    if (strcasecmp(keyword.c_str(), unit.keyword) == 0 ||
        strcasecmp(keyword.c_str(), unit.label) == 0) {
      return &unit;
    }
  }
  return nullptr;
}

const DisplayUnit& UnitOrDefault(const std::vector<DisplayUnit>& units, const std::string& keyword) {
  const DisplayUnit* unit = FindUnit(units, keyword);
  // An unknown or empty name falls back to the table's first unit, so the table must not be empty.
  return unit != nullptr ? *unit : units.front();
}

bool ReadPlainNumber(const std::string& text, double* value, std::string* problem) {
  // sign? digits [. digits] [e sign? digits], with at least one digit
  // before the exponent: what strtod reads beyond that (hexadecimal,
  // "inf", "nan") is no number a person means here.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  bool ok = digits > 0;
  if (ok && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    ok = exponent > 0;
  }
  // Leftover or missing parts fail: "12 " (trailing blank), "1e" (no exponent digit) and "." (no
  // digit) are all refused.
  if (!ok || i != text.size()) {
    *problem = "is not a number";
    return false;
  }
  *value = std::strtod(text.c_str(), nullptr);
  // Overflow such as "1e400" comes back from strtod as infinity and is refused.
  if (!std::isfinite(*value)) {
    *problem = "is too large";
    return false;
  }
  return true;
}

std::string EditFieldText(double value) {
  char text[64];
  // Tries fewer significant digits until the text fits 7 characters without an exponent. For
  // example, 123456.78 gives "123456.8" (8 characters) at 7 digits, then "123457" at 6.
  for (int digits = 7; digits > 0; --digits) {
    std::snprintf(text, sizeof(text), "%.*g", digits, value);
    if (std::strchr(text, 'e') == nullptr && std::strlen(text) <= 7) return text;
  }
  // Reached when no precision fits: 12345678 prints in full, and a tiny value such as 1e-9 prints
  // as "0".
  std::snprintf(text, sizeof(text), "%.0f", value);
  return text;
}

std::string FormatInUnit(double value, const DisplayUnit& unit) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", unit.decimals, value / unit.base);
  return text;
}

double RoundedInUnit(double value, const DisplayUnit& unit) {
  // Rounds to the same digits FormatInUnit prints for this unit, so a stored value matches the
  // value shown.
  return RoundedAsPrinted(value / unit.base, unit.decimals);
}

double RoundedAsPrinted(double value, int decimals) {
  char text[512];
  // Printing and reading back rounds exactly as the printed text does, rather than by separate
  // arithmetic.
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  // + 0.0 turns a "-0.00" into 0.
  return std::strtod(text, nullptr) + 0.0;
}
