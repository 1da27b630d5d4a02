// The text format of the settings store: escaping, parsing and writing
// (described in docs/settings-store.md). Pure functions on bytes; the file
// handling lives in SettingsStore.h. Internal to UtilityLib.
#ifndef KORRIN_UTILITYLIB_SETTINGSFILE_H_
#define KORRIN_UTILITYLIB_SETTINGSFILE_H_

#include <map>
#include <string>

namespace korrin_util {

// Values of one key by name, and keys by path.
using SettingsValues = std::map<std::string, std::string>;
using SettingsKeys = std::map<std::string, SettingsValues>;

// The first line of every settings file.
extern const char kSettingsHeader[];

// Where an escaped text stands in a line; each place has its own few extra
// bytes that must be escaped to keep the line unambiguous.
enum class SettingsField { kKey, kName, kValue };

// The text as it is written in the file.
std::string EscapeSettingsText(const std::string& text, SettingsField field);
// The text a written form stands for; false on a bad escape sequence.
bool UnescapeSettingsText(const std::string& written, std::string* text);

// Why a file could not be read: the 1-based line and a short reason.
struct SettingsParseError {
  int line = 0;
  std::string reason;
};

// Reads a whole file. An empty file holds no keys. False for a damaged file,
// with error describing the first fault; keys is then unspecified.
bool ParseSettings(const std::string& bytes, SettingsKeys* keys, SettingsParseError* error);
// The file content for keys: the header, then one section per key.
std::string SerializeSettings(const SettingsKeys& keys);

}  // namespace korrin_util

#endif  // KORRIN_UTILITYLIB_SETTINGSFILE_H_
