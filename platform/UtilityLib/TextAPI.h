// The text database: numbered user texts in several languages, read from a
// data file and an index file (format in docs/text-database.md).
#ifndef KORRIN_UTILITYLIB_TEXTAPI_H_
#define KORRIN_UTILITYLIB_TEXTAPI_H_

#include <cstdint>

// Language numbers: a text database holds languages 1500 to 1599; English
// is the fallback language.
const int16_t kTextLanguageFirst = 1500;
const int16_t kTextLanguageLast = 1599;
const int16_t kTextLanguageEnglish = 1512;

// Opens a text database; a positive handle, or 0 when either file is
// missing, damaged or the two do not belong together (reported).
int TextAPI_Open(const char* dataPath, const char* indexPath);
void TextAPI_Close(int handle);
// Mode switches, kept for the interface; no visible effect.
void TextAPI_SetMode(int handle, int mode, int value);
// The text of a number in the current language, falling back to English;
// "" when the number has no text or the handle is not open. The pointer stays
// valid until the handle is closed.
const char* TextAPI_Str(int handle, int number);
// Selects the language of later TextAPI_Str calls and returns the previous
// one. A language without texts still selects English texts as fallback.
int16_t TextAPI_SetLanguage(int handle, int16_t language);

#endif  // KORRIN_UTILITYLIB_TEXTAPI_H_
