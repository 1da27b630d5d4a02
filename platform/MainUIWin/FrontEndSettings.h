// What the command line keeps for the next run beside the library's record
// values, in the same settings key: the chosen unit family by its product
// code (the library keeps only a position in a list that changes with the
// inputs), the display units, and the ductwork system file (which the
// dialog, not the library, owns).
#ifndef KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
#define KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_

#include <string>

struct FrontEndSettings {
  std::string unitFamily;     // product code; "" when none was chosen
  std::string flowUnit;       // keyword of a flow unit; "" for the default
  std::string pressureUnit;   // keyword of a pressure unit; "" for the default
  std::string ductworkFile;   // path; "" for none
};

// Names of the values in the settings key.
extern const char kUnitFamilySetting[];
extern const char kFlowUnitSetting[];
extern const char kPressureUnitSetting[];
extern const char kDuctworkFileSetting[];

// The stored values; missing ones are "". False with *problem (why, in the
// store's words) when the settings store cannot be read (the values are
// then "").
bool ReadFrontEndSettings(FrontEndSettings* settings, std::string* problem);
// Stores the values and commits them; false when the commit failed.
bool SaveFrontEndSettings(const FrontEndSettings& settings);

// One text value of the settings key, "" when missing or unreadable.
std::string ReadSettingText(const char* name);

#endif  // KORRIN_MAINUIWIN_FRONTENDSETTINGS_H_
