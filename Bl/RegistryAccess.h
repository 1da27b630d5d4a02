// Typed access to the settings store, and the save and load pattern that the
// four selection record kinds share.
//
// Every value is stored as text: fixed-width texts up to their terminator (at
// most the field width), numbers in default stream formatting (6 significant
// digits), bools as "1" or "0", arrays as one value per element named with
// the element index appended.
#ifndef KORRIN_BL_REGISTRYACCESS_H_
#define KORRIN_BL_REGISTRYACCESS_H_

#include <cstddef>
#include <string>

#include "UtilityLib/PRegistryApp.h"

// Software\Korrin\Korrin\General\Settings, formatted as the settings key.
std::string SettingsKeyPath();

int RegWriteText(PRegistryApp* registry, const char* name, const char* field, int width);
// Reads into a record's fixed-width field: a value that fills the field
// leaves no terminator, as the record format allows.
int RegReadText(PRegistryApp* registry, const char* name, char* field, int width);

int RegWriteValue(PRegistryApp* registry, const char* name, int value);
int RegWriteValue(PRegistryApp* registry, const char* name, float value);
int RegWriteValue(PRegistryApp* registry, const char* name, double value);
int RegWriteValue(PRegistryApp* registry, const char* name, bool value);
// A missing value, or a text that does not begin with a number of the type,
// leaves *field unchanged. The result is the read's (0 found).
int RegReadValue(PRegistryApp* registry, const char* name, int* field);
int RegReadValue(PRegistryApp* registry, const char* name, float* field);
int RegReadValue(PRegistryApp* registry, const char* name, double* field);
int RegReadValue(PRegistryApp* registry, const char* name, bool* field);

// One value per element, named name0 .. name(count-1). The last single
// operation's result; -1 for a count of 0.
int RegWriteArray(PRegistryApp* registry, const char* name, const float* values, int count);
int RegWriteArray(PRegistryApp* registry, const char* name, const bool* values, int count);
int RegReadArray(PRegistryApp* registry, const char* name, float* values, int count);
int RegReadArray(PRegistryApp* registry, const char* name, bool* values, int count);

// A persisted field of a byte-packed record: its value name, its kind, its
// byte offset in the record and its width (text) or element count (array).
enum class RegFieldKind { kText, kInt, kFloat, kDouble, kBool, kFloatArray, kBoolArray };
struct RegField {
  const char* name;
  RegFieldKind kind;
  std::size_t offset;
  int size;
};

// Table entries for a member of the packed record type Record. A text's
// width and a spectrum's ten elements are taken from the member.
#define KORRIN_REG_FIELD(Record, name, member, kind, size) \
  RegField { name, RegFieldKind::kind, offsetof(Record, member), size }
#define KORRIN_REG_TEXT(Record, name, member) \
  KORRIN_REG_FIELD(Record, name, member, kText, static_cast<int>(sizeof(Record::member)))
#define KORRIN_REG_SPECTRUM(Record, name, member) \
  KORRIN_REG_FIELD(Record, name, member, kFloatArray, 10)

// The six values that every record kind writes under the same names, so the
// kind saved last sets them for all: the database choice, the language and
// the market area.
#define KORRIN_REG_SHARED_SETTINGS(Record)                                 \
  KORRIN_REG_TEXT(Record, "ZK_DB_Local_Name", ZK_DB_Local_Name),           \
      KORRIN_REG_TEXT(Record, "ZK_DB_Internet_Name", ZK_DB_Internet_Name), \
      KORRIN_REG_TEXT(Record, "ZK_DB_Name", ZK_DB_Name),                   \
      KORRIN_REG_FIELD(Record, "LanguageID", LanguageID, kInt, 0),         \
      KORRIN_REG_FIELD(Record, "MarketAreaID", MarketAreaID, kInt, 0),     \
      KORRIN_REG_FIELD(Record, "VRadioGroupDatabase", VRadioGroupDatabase, kFloat, 0)

// The save pattern: nothing and 0 for a non-empty sourceName; -1 when the
// settings key cannot be selected; otherwise every field written in table
// order (single failures ignored) and committed: 0, or -2 when the commit
// failed (reported) and the settings file is unchanged.
int SaveRecordToRegistry(const void* record, const RegField* fields, std::size_t count,
                         const char* sourceName);
// The load pattern: nothing for a non-empty sourceName or an unselectable
// key; otherwise every field read in table order, missing values leaving
// their field unchanged. Always 0.
int LoadRecordFromRegistry(void* record, const RegField* fields, std::size_t count,
                           const char* sourceName);

#endif  // KORRIN_BL_REGISTRYACCESS_H_
