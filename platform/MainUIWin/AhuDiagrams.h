// The fan and sound diagrams of the air handling unit command: the options
// that ask for them and the drawing of the selected unit's diagrams at the
// selected operating point (Graphics/SelectedPointDiagrams.h), in the user's
// units and language, into PNG, SVG or PDF files.
#ifndef KORRIN_MAINUIWIN_AHUDIAGRAMS_H_
#define KORRIN_MAINUIWIN_AHUDIAGRAMS_H_

#include <string>
#include <vector>

#include "MainUIWin/AhuInputs.h"
#include "MainUIWin/Arguments.h"
#include "MainUIWin/ReportFile.h"
#include "korrin/C_BLDll.h"

// The options, for the command's table of options.
extern const FlagDescription kFanDiagramOption;
extern const FlagDescription kSoundDiagramOption;
extern const FlagDescription kDiagramSizeOption;

struct DiagramRequest {
  std::string fanFile;    // absolute path, "" when not asked for
  std::string soundFile;  // absolute path, "" when not asked for
  // For a page: the diagram as SVG into this string instead of a file
  // (borrowed; null when not asked for).
  std::string* fanSvg = nullptr;
  std::string* soundSvg = nullptr;
  int width = 800;
  int height = 600;
  bool Any() const {
    return !fanFile.empty() || !soundFile.empty() || fanSvg != nullptr || soundSvg != nullptr;
  }
};

// Reads the diagram options; relative paths are taken from
// workingDirectory. False with *error for a file that is not .png, .svg or
// .pdf,
// one file for both diagrams, or a size that is not WxH within the limits.
bool ParseDiagramRequest(const Arguments& args, const std::string& workingDirectory,
                         DiagramRequest* request, std::string* error);

// Draws the requested diagrams of the unit selected in record at the
// operating point of its results (supply flow, the supply fan's pressure
// and step, the supply connection's spectrum), with flows and pressures in
// units and the texts in the record's language. Without a computed point
// the fan diagram shows the flow only and no sound diagram is written; the
// reason goes to stderr. Without a selected unit nothing is written.
// Returns the exit code: 0 when every requested file was written.
int DrawAhuDiagrams(C_BLDll* library, const DlgVar* record, const AhuUnits& units,
                    const DiagramRequest& request);

// The fan and the sound diagram of the unit selected in record at the
// operating point of its results, as --fan-diagram and --sound-diagram draw
// them, but kept as Cairo recording surfaces of width x height pixels, so that the
// report holds them as vector graphics. The caller destroys the surfaces.
// Without a computed point there are no figures and the reason goes to
// stderr.
std::vector<ReportFigure> RecordAhuDiagrams(C_BLDll* library, const DlgVar* record,
                                            const AhuUnits& units, int width, int height);
// Draws the diagrams the page asked of this pass (RequestedPagePictures) at
// the default size into the request, when a unit is selected. What stops a
// diagram is said on stderr as for the files; it fails nothing.
void DrawAhuPagePictures(C_BLDll* library, const DlgVar* record, const AhuUnits& units,
                         bool unitSelected);

#endif  // KORRIN_MAINUIWIN_AHUDIAGRAMS_H_
