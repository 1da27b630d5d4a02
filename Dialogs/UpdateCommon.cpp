/*
 * Shared update checks over fixed-width record fields, each read with FixedFieldText within its
 * width, plus the clamped float-to-int conversion that the database choice relies on.
 */
#include "Dialogs/UpdateCommon.h"

#include <climits>
#include <cmath>
#include <string>

#include "Bl/FixedText.h"
#include "UtilityLib/TextAPI.h"

namespace {
const std::size_t kPathField = 260;
const std::size_t kIdField = 32;
}  // namespace

bool DatabaseChoiceDiffers(const char* databasePath, float source, const char* localPath,
                           const char* downloadPath) {
  std::string open = FixedFieldText(databasePath, kPathField);
  if (open.empty()) return true;
  int route = ChoiceToInt(source);
  if (route == 1) return FixedFieldText(localPath, kPathField) != open;
  if (route == 2) return FixedFieldText(downloadPath, kPathField) != open;
  // Any other route, such as 0 or 3, never asks for a reopen.
  return false;
}

int32_t ValidLanguage(int32_t language) {
  return language < kTextLanguageFirst || language > kTextLanguageLast ? kTextLanguageEnglish
                                                                       : language;
}

bool IsRealProductId(const char* id) {
  std::string text = FixedFieldText(id, kIdField);
  return !text.empty() && text != "None" && text != "No unit found!";
}

int ChoiceToInt(float value) {
  if (std::isnan(value)) return 0;
  // Comparing against the float bound keeps the cast in range; INT_MAX becomes 2147483648.0f, so a
  // value equal to it is clamped too.
  if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}
