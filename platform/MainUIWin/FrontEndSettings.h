// The command line's own settings, kept in the settings store beside the
// library's under a key of their own: inputs that a dialog keeps for its
// user but the library does not persist (the CAD project's ductwork system
// file, for one), the chosen unit family by its product code (the library
// keeps only a position in a list that changes with the inputs), and the
// display units.
#ifndef KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
#define KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_

#include <string>

// The value's name of the ductwork system file every dialog uses.
extern const char kDuctworkFileSetting[];
// Names of the air handling unit dialog's values.
extern const char kUnitFamilySetting[];
extern const char kFlowUnitSetting[];
extern const char kPressureUnitSetting[];

// The stored text of the value; "" when there is none or the store cannot
// be read.
std::string LoadFrontEndSetting(const char* name);
// Stores the text; false when the store cannot be written.
bool SaveFrontEndSetting(const char* name, const std::string& text);

// A warning for a ductwork system file that a dialog is to read but that
// cannot be read (missing, a directory, no permission, a device or a pipe,
// larger than kMaxDuctworkFileBytes); "" when it can be read or the path is
// empty. Nothing is read, so a pipe or a device never holds the run up.
std::string UnreadableFileProblem(const std::string& path);

// Why a ductwork system file the user names is refused: it exists but is
// not a regular file of at most kMaxDuctworkFileBytes, or cannot be opened
// ("is not a regular file but a named pipe", "is too large (...)"). "" for a
// path that names no file yet (the project may make it later), for an empty
// path, and for a file that may be read. Nothing is read.
std::string RefusedDuctworkFileProblem(const std::string& path);

// The values the air handling unit dialog keeps.
struct FrontEndSettings {
  std::string unitFamily;    // product code; "" when none was chosen
  std::string flowUnit;      // keyword of a flow unit; "" for the default
  std::string pressureUnit;  // keyword of a pressure unit; "" for the default
  std::string ductworkFile;  // path; "" for none
};
// The stored values; missing ones are "". False with *problem (why, in the
// store's words) when the settings store cannot be read (the values are
// then "").
bool ReadFrontEndSettings(FrontEndSettings* settings, std::string* problem);
// Stores the values and commits them in one commit; false when it failed.
bool SaveFrontEndSettings(const FrontEndSettings& settings);

// A value of the library's settings key, Software\Korrin\Korrin\General\Settings;
// "" when missing or unreadable.
std::string ReadLibrarySetting(const char* name);

#endif  // KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
