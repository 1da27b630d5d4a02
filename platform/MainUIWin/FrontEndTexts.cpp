/*
 * Fetches front-end texts by number from the library's text handle and fills their "%s" marks with
 * values by plain substitution.
 */
#include "MainUIWin/FrontEndTexts.h"

#include "MainUIWin/DialogView.h"
#include "UtilityLib/TextAPI.h"

std::string FrontEndText(C_BLDll* library, int number) {
  const char* text = TextAPI_Str(library->GetTextHandle(), number);
  return text != nullptr ? text : "";
}

std::string FrontEndLabel(C_BLDll* library, int number) {
  return PaddedLabel(FrontEndText(library, number) + ":");
}

std::string FillIn(const std::string& pattern, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  std::size_t at = 0;
  for (std::size_t mark = pattern.find("%s"); mark != std::string::npos;
       mark = pattern.find("%s", at)) {
    out += pattern.substr(at, mark - at);
    // Extra values are ignored and missing ones leave nothing, so "%s of %s" with {"3"} gives "3
    // of ".
    if (next < values.size()) out += values[next++];
    at = mark + 2;
  }
  return out + pattern.substr(at);
}
