// Model parameter strings: fields name=value separated by ';', for example
// "TYP=R;SIL=1;D=160;". A key matches a field when the field's name begins
// with the key (only the key's characters are compared); the first matching
// field wins.
//
// Every function scans a bounded work copy of the text (at most 1023
// characters), field after field, each field at most 127 characters. Empty
// fields and fields without '=' carry no parameter: the readers never find
// them and the rewriters leave them out of the text they build.
#include <locale.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/OptionCodes.h"
#include "Bl/Report.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"

namespace {

// Work copy of a parameter string, terminator included.
const int kWorkSize = 1024;
// One field of a parameter string, terminator included.
const int kFieldSize = 128;
const char kFieldSeparator = ';';

// Walks the fields of a work copy in order. Also tells whether a field was
// longer than a field may be and came out shortened, so that a rewrite can
// refuse to lose its end.
class FieldScanner {
 public:
  FieldScanner(const char* work, char separator) : work_(work), separator_(separator) {}

  // Moves to the next field; false when there is none.
  bool Next() {
    if (gwgetsubstring(field_, work_, separator_, index_, kFieldSize) == 0) return false;
    const char* start = work_ + offset_;
    const char* end = separator_ != '\0' ? std::strchr(start, separator_) : nullptr;
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
    shortened_ = std::strlen(field_) < length;
    offset_ += length + 1;
    ++index_;
    return true;
  }

  const char* field() const { return field_; }
  bool shortened() const { return shortened_; }

 private:
  const char* work_;
  char separator_;
  int index_ = 0;
  std::size_t offset_ = 0;
  bool shortened_ = false;
  char field_[kFieldSize];
};

// True when text begins with all characters of key. An empty or null key
// names no parameter and matches nothing.
bool BeginsWith(const char* text, std::size_t textLength, const char* key) {
  if (key == nullptr || key[0] == '\0') return false;
  const std::size_t keyLength = std::strlen(key);
  return textLength >= keyLength && std::memcmp(text, key, keyLength) == 0;
}

// The value text of the first field whose name begins with key, copied into
// value (kFieldSize bytes); false when no field matches.
bool FindValue(const char* text, const char* key, char* value) {
  if (text == nullptr || key == nullptr) return false;
  char work[kWorkSize];
  CopyTerminatedText(work, sizeof(work), text);
  FieldScanner scanner(work, kFieldSeparator);
  while (scanner.Next()) {
    const char* field = scanner.field();
    const char* equals = std::strchr(field, '=');
    if (equals == nullptr) continue;
    if (BeginsWith(field, static_cast<std::size_t>(equals - field), key)) {
      std::snprintf(value, kFieldSize, "%s", equals + 1);
      return true;
    }
  }
  return false;
}

// strtod in the classic "C" notation whatever the process locale, so that
// "2.9" reads as 2.9 also under a locale with decimal commas. A text that
// does not begin with a number gives 0.
double ParseNumber(const char* text) {
  static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  if (classic == static_cast<locale_t>(0)) return std::strtod(text, nullptr);
  return strtod_l(text, nullptr, classic);
}

// The double truncated towards zero and clamped into [low, high]; NaN gives 0.
long ClampedWholeNumber(double value, long low, long high) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(low)) return low;
  if (value >= static_cast<double>(high)) return high;
  return static_cast<long>(value);
}

// Rebuilds text (a field of size bytes) in its normal form, every field
// written as name '=' value ';', with newValue as the value of each field
// whose name begins with key. The text is replaced only when the whole
// result fits the field and the readers would read it back whole (no field
// longer than a scanned field, the whole text within the work copy);
// otherwise it stays unchanged and the result is false. A text that the
// work copy or the field scan would shorten is refused the same way, so a
// rewrite never loses the end of a text.
bool RewriteFields(char* text, int size, const char* key, const std::string& newValue) {
  if (text == nullptr || key == nullptr || size <= 0) return false;
  const std::size_t length = strnlen(text, static_cast<std::size_t>(size));
  if (length >= static_cast<std::size_t>(kWorkSize)) return false;
  char work[kWorkSize];
  std::memcpy(work, text, length);
  work[length] = '\0';

  std::string rebuilt;
  FieldScanner scanner(work, kFieldSeparator);
  while (scanner.Next()) {
    if (scanner.shortened()) return false;
    const char* field = scanner.field();
    const char* equals = std::strchr(field, '=');
    if (equals == nullptr) continue;
    const std::size_t nameLength = static_cast<std::size_t>(equals - field);
    const std::size_t fieldStart = rebuilt.size();
    rebuilt.append(field, nameLength);
    rebuilt += '=';
    rebuilt += BeginsWith(field, nameLength, key) ? newValue : std::string(equals + 1);
    if (rebuilt.size() - fieldStart > static_cast<std::size_t>(kFieldSize) - 1) return false;
    rebuilt += kFieldSeparator;
  }
  if (rebuilt.size() > static_cast<std::size_t>(size) - 1 ||
      rebuilt.size() > static_cast<std::size_t>(kWorkSize) - 1) {
    return false;
  }
  CopyTerminatedText(text, static_cast<std::size_t>(size), rebuilt.c_str());
  return true;
}

}  // namespace

bool C_BLDll2::HasQModelParamSep(const char* text, const char* key, char separator) {
  if (text == nullptr || key == nullptr) return false;
  char work[kWorkSize];
  CopyTerminatedText(work, sizeof(work), text);
  FieldScanner scanner(work, separator);
  while (scanner.Next()) {
    if (BeginsWith(scanner.field(), std::strlen(scanner.field()), key)) return true;
  }
  return false;
}

bool C_BLDll2::HasQModelParam(const char* text, const char* key) {
  char value[kFieldSize];
  return FindValue(text, key, value);
}

bool C_BLDll2::GetQModelCharParam(const char* text, const char* key, char* value) {
  char found[kFieldSize];
  if (!FindValue(text, key, found)) return false;
  if (value != nullptr) *value = found[0];
  return true;
}

bool C_BLDll2::GetQModelDoubleParam(const char* text, const char* key, double* value) {
  char found[kFieldSize];
  if (!FindValue(text, key, found)) return false;
  if (value != nullptr) *value = ParseNumber(found);
  return true;
}

bool C_BLDll2::GetQModelIntParam(const char* text, const char* key, int* value) {
  double number = 0.0;
  if (!GetQModelDoubleParam(text, key, &number)) return false;
  if (value != nullptr) *value = static_cast<int>(ClampedWholeNumber(number, INT_MIN, INT_MAX));
  return true;
}

bool C_BLDll2::GetQModelShortParam(const char* text, const char* key, int16_t* value) {
  double number = 0.0;
  if (!GetQModelDoubleParam(text, key, &number)) return false;
  if (value != nullptr) {
    *value = static_cast<int16_t>(ClampedWholeNumber(number, INT16_MIN, INT16_MAX));
  }
  return true;
}

bool C_BLDll2::SetQModelCharParam(char* text, int size, const char* key, char value) {
  // A terminator or separator as the value would cut the string or split
  // the field in two.
  if (value == '\0' || value == kFieldSeparator) return false;
  return RewriteFields(text, size, key, std::string(1, value));
}

bool C_BLDll2::SetQModelIntParam(char* text, int size, const char* key, int value) {
  char number[16];
  std::snprintf(number, sizeof(number), "%i", value);
  return RewriteFields(text, size, key, number);
}

// --- Air handling unit: the database's option codes turned into choices ---

namespace {

const char kSelectionSource[] = "Bl\\ComboListGetData";

// A choice field holds the Value of a list item; the lists find items with
// this tolerance too.
bool IsChoice(float value, int textNumber) {
  return std::fabs(static_cast<double>(value) - textNumber) < 0.0001;
}

}  // namespace

bool C_BLDll2::FixQModelParameters(DlgVar* record) {
  if (record == nullptr) {
    KORRIN_ERROR("dlgVar == NULL", kSelectionSource, "C_BLDll2::FixQModelParameters");
    return false;
  }
  if (record->UnitTypeList == nullptr || record->PreHeaterList == nullptr ||
      record->AfterHeaterList == nullptr || record->InspectionSideList == nullptr ||
      record->SilencerList == nullptr) {
    return false;
  }

  const std::string params = FixedFieldText(record->qmdParams, sizeof(record->qmdParams));
  char typ = static_cast<char>(0xFF);
  int sil = -1, kat = -1, eph = -1, wph = -1, eah = -1, wah = -1;
  const bool hasTyp = GetQModelCharParam(params.c_str(), "TYP", &typ);
  const bool hasSil = GetQModelIntParam(params.c_str(), "SIL", &sil);
  const bool hasKat = GetQModelIntParam(params.c_str(), "KAT", &kat);
  const bool hasEph = GetQModelIntParam(params.c_str(), "EPH", &eph);
  const bool hasWph = GetQModelIntParam(params.c_str(), "WPH", &wph);
  const bool hasEah = GetQModelIntParam(params.c_str(), "EAH", &eah);
  const bool hasWah = GetQModelIntParam(params.c_str(), "WAH", &wah);

  char* text = record->qmdParams;
  const int size = static_cast<int>(sizeof(record->qmdParams));
  bool applied = true;
  const float preHeater = record->VSelectedPreHeater;
  const float afterHeater = record->VSelectedAfterHeater;
  if (hasTyp) {
    typ = IsChoice(record->VSelectedInspectionSide, kInspectionLeft) ? 'L' : 'R';
    applied = SetQModelCharParam(text, size, "TYP", typ) && applied;
  }
  const struct {
    bool found;
    const char* key;
    int value;
  } choices[] = {
      {hasSil, "SIL", IsChoice(record->VSelectedSilencer, kWithSilencer) ? 1 : 0},
      {hasEph, "EPH", IsChoice(preHeater, kElectricHeater) ? 1 : 0},
      {hasWph, "WPH", IsChoice(preHeater, kWaterHeater) ? 1 : 0},
      {hasEah, "EAH", IsChoice(afterHeater, kElectricHeater) ? 1 : 0},
      {hasWah, "WAH", IsChoice(afterHeater, kWaterHeater) ? 1 : 0},
  };
  for (const auto& choice : choices) {
    if (choice.found) applied = SetQModelIntParam(text, size, choice.key, choice.value) && applied;
  }

  // The plate offered among the accessories takes the user's choice.
  if (hasKat) {
    char plateText[sizeof(AccessoryItem::Text)];
    CopyFixedText(plateText, sizeof(plateText), TextAPI_Str(TextHandle, kCeilingMountingPlate));
    const bool plateChosen = CeilingPlateChosen(record);
    for (const AccessoryItem* item = record->Accessories; item != nullptr && item->Text[0] != '\0';
         ++item) {
      if (std::strncmp(item->Text, plateText, sizeof(plateText)) != 0) continue;
      const int wanted = plateChosen ? 1 : 0;
      if (kat != wanted) {
        kat = wanted;
        applied = SetQModelIntParam(text, size, "KAT", kat) && applied;
      }
    }
  }

  if (!applied) {
    KORRIN_WARNING(PDebug::FormatOutputString(
                       "Model parameters of %s do not fit their field after adjusting them "
                       "to the chosen options; they are left as they were.",
                       FixedFieldText(record->ID, sizeof(record->ID)).c_str()),
                   kSelectionSource, "C_BLDll2::FixQModelParameters");
  }
  return applied;
}
