/*
 * Reads and formats the library's lists and fixed text fields. ListItems walks a list to its
 * NULLFLOAT end, and the print and JSON functions build on it and on IsChosen's 0.0001 tolerance.
 * ItemText reads a field up to its first zero or its width. SetItemText cuts at a UTF-8 character
 * boundary and zero-fills the rest. The column helpers count characters rather than bytes, so
 * multibyte texts line up.
 */
#include "MainUIWin/DialogView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "UtilityLib/Strings.h"

namespace {

// Lists match a chosen value with the library's tolerance.
bool IsChosen(float value, float chosen) { return std::fabs(value - chosen) < 0.0001; }

}  // namespace

std::vector<const ComboListData*> ListItems(const ComboListData* list) {
  std::vector<const ComboListData*> items;
  // A null list gives no items. The items are read as one array whose last entry has Value
  // NULLFLOAT, and that entry is not included.
  for (const ComboListData* item = list; item != nullptr && item->Value != NULLFLOAT; ++item) {
    items.push_back(item);
  }
  return items;
}

std::string ItemText(const char* field, std::size_t width) {
  // strnlen keeps a field without a terminator to width bytes.
  return std::string(field, strnlen(field, width));
}

void SetItemText(char* field, std::size_t width, const std::string& text) {
  if (width == 0) return;
  const std::size_t limit = width - 1;
  std::size_t length = std::min(text.size(), limit);
  // With width 8 the limit is 7. For "abcdefé" (8 bytes), text[6] is the lead byte of a 2-byte
  // character that does not fit, so length becomes 6. For "abcdeé" (7 bytes), the character ends
  // at the limit and all 7 bytes are kept.
  if (text.size() >= limit) {
    // The last character that starts below the limit goes when it does not
    // fit whole; bytes that are not UTF-8 are cut where the limit falls.
    for (std::size_t back = 1; back <= 4 && back <= limit; ++back) {
      const unsigned char c = static_cast<unsigned char>(text[limit - back]);
      if ((c & 0xC0) == 0x80) continue;
      const std::size_t sequence = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (sequence > back) length = limit - back;
      break;
    }
  }
  std::memcpy(field, text.data(), length);
  // The whole tail is zeroed, so the field is always terminated and holds no old bytes.
  std::memset(field + length, 0, width - length);
}

std::string ExpandTabs(const std::string& line, int tabStop) {
  std::string out;
  // Columns count characters: the continuation bytes of UTF-8 take none.
  std::size_t column = 0;
  for (char c : line) {
    if (c == '\t') {
      // tabStop is a divisor and must be above zero. For example, "ab\tc" with stop 4 gives "ab
      // c".
      do {
        out += ' ';
      } while (++column % static_cast<std::size_t>(tabStop) != 0);
    } else {
      out += c;
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
  }
  // Trailing blanks only pad the last column.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PaddedTo(const std::string& text, std::size_t columns) {
  std::size_t used = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++used;
  }
  // Longer text is returned whole, not cut.
  return used >= columns ? text : text + std::string(columns - used, ' ');
}

std::string PaddedLabel(const std::string& text) { return PaddedTo(text, kLabelColumns); }

void PrintChoiceList(const std::string& title, const ComboListData* list, float chosen,
                     bool showValues, const std::string& none) {
  std::vector<const ComboListData*> items = ListItems(list);
  if (items.empty()) {
    // An empty list prints the none text after the label.
    std::printf("%s %s\n", PaddedLabel(title).c_str(), none.c_str());
    return;
  }
  // Values are right-aligned, so the texts start in one column.
  std::vector<std::string> values(items.size());
  std::size_t valueWidth = 0;
  for (std::size_t i = 0; showValues && i < items.size(); ++i) {
    char value[32];
    std::snprintf(value, sizeof(value), "%g", static_cast<double>(items[i]->Value));
    values[i] = value;
    valueWidth = std::max(valueWidth, values[i].size());
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ComboListData* item = items[i];
    std::string text = ItemText(item->Text, sizeof(item->Text));
    std::string value;
    if (showValues) value = std::string(valueWidth - values[i].size(), ' ') + values[i] + "  ";
    // The title appears only on the first row. '*' marks every item within tolerance of chosen.
    std::printf("%s %c %s%s\n", PaddedLabel(i == 0 ? title : "").c_str(),
                IsChosen(item->Value, chosen) ? '*' : ' ', value.c_str(), text.c_str());
  }
}

bool ListOffers(const ComboListData* list, float chosen) {
  for (const ComboListData* item : ListItems(list)) {
    if (IsChosen(item->Value, chosen)) return true;
  }
  return false;
}

nlohmann::json ListToJson(const ComboListData* list, float chosen) {
  nlohmann::json items = nlohmann::json::array();
  for (const ComboListData* item : ListItems(list)) {
    items.push_back({{"value", item->Value},
                     {"text", ItemText(item->Text, sizeof(item->Text))},
                     {"chosen", IsChosen(item->Value, chosen)}});
  }
  return items;
}

nlohmann::json ResultsToJson(const ComboListData* list) {
  nlohmann::json lines = nlohmann::json::array();
  for (const ComboListData* line : ListItems(list)) lines.push_back(ItemText(line->Text));
  return lines;
}

const char* ControlStateName(int32_t state) {
  // 1 is enabled and -3 is third. Every other state is disabled, including the -2 that CommonState
  // gives when buttons disagree.
  switch (state) {
    case 1:
      return "enabled";
    case -3:
      return "third";
    default:
      return "disabled";
  }
}

std::vector<float> SpectrumBands(const void* spectrum) {
  const unsigned char* bytes = static_cast<const unsigned char*>(spectrum);
  // The spectrum is read as eight consecutive floats copied byte-wise, so it may be unaligned but
  // must span 32 bytes.
  std::vector<float> bands(8);
  for (std::size_t k = 0; k < bands.size(); ++k) {
    std::memcpy(&bands[k], bytes + k * sizeof(float), sizeof(float));
  }
  return bands;
}

nlohmann::json SpectrumToJson(const void* spectrum) {
  // The labels follow the order of the bands that SpectrumBands reads.
  static const char* const kBands[] = {"63", "125", "250", "500", "1k", "2k", "4k", "8k"};
  const std::vector<float> levels = SpectrumBands(spectrum);
  nlohmann::json bands = nlohmann::json::object();
  for (std::size_t k = 0; k < levels.size(); ++k) bands[kBands[k]] = levels[k];
  return bands;
}
