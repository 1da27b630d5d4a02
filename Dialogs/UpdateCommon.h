// Steps that the update of every selection record kind shares: whether the
// record's database choice asks for another product database, the language
// of the user texts, and whether an identifier names a real product.
#ifndef KORRIN_DIALOGS_UPDATECOMMON_H_
#define KORRIN_DIALOGS_UPDATECOMMON_H_

#include <cstdint>

// True when the record's database choice (1 local file, 2 portal file) is
// not the open database: no database is open yet (databasePath empty), or
// the chosen file's path differs from it. The record's paths are fixed
// fields of 260 bytes and need not be terminated.
bool DatabaseChoiceDiffers(const char* databasePath, float source, const char* localPath,
                           const char* downloadPath);

// The record's language, or English when it lies outside the text
// database's languages (1500 to 1599).
int32_t ValidLanguage(int32_t language);

// True when id (a 32-byte field) is not empty, "None" or "No unit found!".
bool IsRealProductId(const char* id);

// The choice value truncated to an integer, as the lists' IDs are; values
// outside the integer range give the nearest end of the range.
int ChoiceToInt(float value);

#endif  // KORRIN_DIALOGS_UPDATECOMMON_H_
