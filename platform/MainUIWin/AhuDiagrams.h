// The fan and sound diagrams of the air handling unit command: the options
// that ask for them and the drawing of the selected unit's diagrams through
// the library (slots 11 and 12) into PNG or SVG files.
#ifndef KORRIN_MAINUIWIN_AHUDIAGRAMS_H_
#define KORRIN_MAINUIWIN_AHUDIAGRAMS_H_

#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "korrin/C_BLDll.h"

// The options, for the command's table of options.
extern const FlagDescription kFanDiagramOption;
extern const FlagDescription kSoundDiagramOption;
extern const FlagDescription kDiagramSizeOption;

struct DiagramRequest {
  std::string fanFile;    // absolute path, "" when not asked for
  std::string soundFile;  // absolute path, "" when not asked for
  int width = 800;
  int height = 600;
  bool Any() const { return !fanFile.empty() || !soundFile.empty(); }
};

// Reads the diagram options; relative paths are taken from
// workingDirectory. False with *error for a file that is not .png or .svg,
// one file for both diagrams, or a size that is not WxH within the limits.
bool ParseDiagramRequest(const Arguments& args, const std::string& workingDirectory,
                         DiagramRequest* request, std::string* error);

// Draws the requested diagrams of the unit selected in record at its supply
// flow. Without a selected unit nothing is written and the reason goes to
// stderr. Returns the exit code: 0 when every requested file was written.
int DrawAhuDiagrams(C_BLDll* library, const DlgVar* record, const DiagramRequest& request);

#endif  // KORRIN_MAINUIWIN_AHUDIAGRAMS_H_
