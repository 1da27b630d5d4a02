// The command line's own settings, kept in the settings store beside the
// library's under a key of their own: inputs that a dialog keeps for its
// user but the library does not persist (the CAD project's ductwork system
// file, for one).
#ifndef KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
#define KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_

#include <string>

// The value's name of the ductwork system file every dialog uses.
extern const char kDuctworkFileSetting[];

// The stored text of the value; "" when there is none or the store cannot
// be read.
std::string LoadFrontEndSetting(const char* name);
// Stores the text; false when the store cannot be written.
bool SaveFrontEndSetting(const char* name, const std::string& text);

// A warning for a file that a dialog is to read but that cannot be read
// (missing, a directory, no permission); "" when it can be read or the
// path is empty.
std::string UnreadableFileProblem(const std::string& path);

#endif  // KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
