/*
 * Reads the fan and sound diagram options and draws the selected unit's diagrams at its computed
 * operating point. ParseDiagramRequest turns the options into a DiagramRequest of absolute paths
 * and a size. DrawAhuDiagrams checks that a unit is selected and the supply flow is positive, and
 * asks the library for the supply point. It then has DrawOne draw each requested diagram in
 * memory, which either saves it as a file or hands it back as SVG. RecordAhuDiagrams draws the
 * same two diagrams into Cairo recording surfaces for the report. DrawAhuPagePictures fills the
 * SVG strings a page asked for, through DrawAhuDiagrams.
 */
#include "MainUIWin/AhuDiagrams.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Graphics/SelectedPointDiagrams.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/PagePictures.h"
#include "MainUIWin/Quantities.h"
#include "UtilityLib/Drawing.h"
#include "UtilityLib/ImageTarget.h"
#include "UtilityLib/ReplaceFile.h"
#include "win32/DeviceContext.h"

// The three option entries are shared with AhuOptions, which lists them in the command's table.
const FlagDescription kFanDiagramOption = {
    "fan-diagram", "FILE", "draw the selected unit's fan diagram (.png, .svg or .pdf)"};
const FlagDescription kSoundDiagramOption = {"sound-diagram", "FILE",
                                             "draw its supply sound diagram (.png, .svg or .pdf)"};
const FlagDescription kDiagramSizeOption = {"diagram-size", "WxH",
                                            "size of the diagrams in pixels (default 800x600)"};

namespace {

// Smallest diagram that still leaves room for its labels.
const int kMinWidth = 320;
// ParseDiagramRequest refuses any smaller size; the upper bound for both sides is kMaxImageSide.
const int kMinHeight = 240;

bool FormatOf(const std::string& path, ImageFormat* format) {
  // The last dot decides the format. A slash after it means the dot belongs to a directory name,
  // so "out.d/fan" has no extension and is refused. The comparison ignores case, so "Fan.SVG" is
  // accepted.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  const std::string extension = path.substr(dot + 1);
  if (strcasecmp(extension.c_str(), "png") == 0) {
    *format = kImageFormatPng;
    return true;
  }
  if (strcasecmp(extension.c_str(), "svg") == 0) {
    *format = kImageFormatSvg;
    return true;
  }
  if (strcasecmp(extension.c_str(), "pdf") == 0) {
    *format = kImageFormatPdf;
    return true;
  }
  return false;
}

bool ParseFile(const Arguments& args, const FlagDescription& option,
               const std::string& workingDirectory, std::string* path, std::string* error) {
  // An absent option is no error and leaves the path empty, meaning the diagram was not asked for.
  if (!args.Has(option.name)) return true;
  std::string value = args.Value(option.name);
  ImageFormat format;
  // The empty check also keeps the value[0] read below within the string.
  if (value.empty() || !FormatOf(value, &format)) {
    *error =
        std::string("--") + option.name + ": '" + value + "' does not end in .png, .svg or .pdf";
    return false;
  }
  // The library works in its program directory: a relative path is made
  // absolute against the directory the user started in.
  *path = value[0] == '/' || workingDirectory.empty() ? value : workingDirectory + "/" + value;
  return true;
}

bool ParsePositive(const std::string& text, int* value) {
  // Only digits are accepted, at most six of them, so atoi cannot overflow and the largest value
  // is 999999. "0" passes here and is refused by the size limits instead.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *value = std::atoi(text.c_str());
  return true;
}

// The unit the record has selected: the chosen unit type stands in the list
// with the family the record's unit belongs to. A list without units (its
// one item says none was found) selects none, whatever the record's unit
// fields still hold.
bool UnitSelected(const DlgVar* record) {
  // Both the unit's id and its class id must be present before the list is consulted.
  if (ItemText(record->ID).empty() || ItemText(record->ClassID).empty()) return false;
  for (const ComboListData* item : ListItems(record->UnitTypeList)) {
    // Only the first list item carrying the chosen type decides. Its family must be non-empty and
    // equal the record's family.
    if (item->Value == record->VSelectedUnitType) {
      const std::string family = ItemText(item->FamilyID);
      return !family.empty() && family == ItemText(record->FamilyID);
    }
  }
  // No list item carries the chosen unit type.
  return false;
}

// What the diagrams show the point in: the user's units and the text
// database in the record's language. The unit texts stay valid with units.
DiagramPresentation PresentationOf(C_BLDll* library, const AhuUnits& units) {
  // SetQuantityField stores flows and pressures multiplied by their unit's base, so 1/base
  // converts the library's values back into the user's unit for display.
  return DiagramPresentation{library->GetTextHandle(), units.flow->label,
                             1.0 / units.flow->base,   units.flow->decimals,
                             units.pressure->label,    1.0 / units.pressure->base,
                             units.pressure->decimals};
}

// Why a diagram was not drawn, or "" when it was.
std::string DrawingProblem(int result, bool fan, const std::string& id) {
  // Codes -2 and -3 have their own wording only for the sound diagram. For the fan diagram they
  // give the general message, like any other negative code, e.g. "it could not be drawn (-3)".
  if (result == -2 && !fan) return id + " has no sound data";
  if (result == -3 && !fan) {
    return "the results have no operating point of " + id +
           ", so there is no sound spectrum to show";
  }
  if (result < 0) return "it could not be drawn (" + std::to_string(result) + ")";
  return "";
}

// Draws one diagram into path, or as SVG into *bytes when bytes is given;
// false (reported) when it was not delivered. The picture is drawn in
// memory and saved only when it was drawn, through the one saving helper: a
// diagram that cannot be drawn leaves no empty picture behind, the file that
// was there stays, and a path that is not a regular file is refused.
bool DrawOne(C_BLDll* library, const DlgVar* record, const DiagramRequest& request,
             const SelectedPoint& point, const DiagramPresentation& presentation, bool fan,
             const std::string& path, std::string* bytes) {
  const char* what = fan ? "fan diagram" : "sound diagram";
  // A page always gets SVG. A file gets the format of its extension; PNG is used only if FormatOf
  // fails, which ParseFile has already refused.
  ImageFormat format = kImageFormatSvg;
  if (bytes == nullptr) {
    format = kImageFormatPng;
    FormatOf(path, &format);
  }
  ImageTarget target = ImageTargetForMemory(format);
  const std::string classId = ItemText(record->ClassID), id = ItemText(record->ID);
  const int result =
      fan ? KorrinDrawFanDiagramAt(library, nullptr, &target, 0, 0, request.width, request.height,
                                   classId.c_str(), id.c_str(), point, &presentation)
          : KorrinDrawSoundDiagramAt(library, nullptr, &target, 0, 0, request.width, request.height,
                                     classId.c_str(), id.c_str(), point, &presentation);
  const std::string problem = DrawingProblem(result, fan, id);
  std::string drawn;
  // The bytes are kept only when the library reported no problem and the target says an image was
  // delivered; an empty copy counts as not delivered.
  if (problem.empty() && target.result == kImageDelivered) {
    drawn.assign(reinterpret_cast<const char*>(target.bytes), target.size);
  }
  // Copying into drawn first lets the target's memory be released before saving or returning.
  FreeImageTargetBytes(&target);
  // Covers both a drawing problem and an encoding that produced nothing. In the second case
  // problem is empty, so the message says the diagram could not be encoded.
  if (drawn.empty()) {
    std::fprintf(stderr, "Korrin ahu: no %s was %s: %s\n", what,
                 bytes != nullptr ? "drawn" : "written",
                 problem.empty() ? "it could not be encoded" : problem.c_str());
    return false;
  }
  if (bytes != nullptr) {
    // The swap hands the bytes to the page's string without another copy.
    bytes->swap(drawn);
    return true;
  }
  std::string failure;
  // The saving helper's own explanation of the failure is passed on to the user.
  if (!ReplaceFileContent(path, drawn, &failure)) {
    std::fprintf(stderr, "Korrin ahu: the %s could not be written to %s: %s\n", what,
                 path.c_str(), failure.c_str());
    return false;
  }
  std::fprintf(stderr, "Korrin ahu: %s of %s written to %s\n", what, id.c_str(), path.c_str());
  return true;
}

}  // namespace

bool ParseDiagramRequest(const Arguments& args, const std::string& workingDirectory,
                         DiagramRequest* request, std::string* error) {
  if (!ParseFile(args, kFanDiagramOption, workingDirectory, &request->fanFile, error) ||
      !ParseFile(args, kSoundDiagramOption, workingDirectory, &request->soundFile, error)) {
    return false;
  }
  // Only a named fan file can clash; two empty paths mean neither diagram was asked for.
  if (!request->fanFile.empty() && request->fanFile == request->soundFile) {
    *error = "--fan-diagram and --sound-diagram name the same file";
    return false;
  }
  if (args.Has(kDiagramSizeOption.name)) {
    const std::string size = args.Value(kDiagramSizeOption.name);
    // Either "x" or "X" separates the two sides, so "800x600" and "800X600" both give 800 by 600.
    // "800x" leaves an empty height and is refused.
    const std::size_t x = size.find_first_of("xX");
    int width = 0, height = 0;
    if (x == std::string::npos || !ParsePositive(size.substr(0, x), &width) ||
        !ParsePositive(size.substr(x + 1), &height)) {
      *error = "--diagram-size: '" + size + "' is not WIDTHxHEIGHT in pixels, like 800x600";
      return false;
    }
    // Both sides must lie within the limits, inclusive: 320x240 passes, 319x240 fails.
    if (width < kMinWidth || height < kMinHeight || width > kMaxImageSide ||
        height > kMaxImageSide) {
      *error = "--diagram-size: " + size + " is outside " + std::to_string(kMinWidth) + "x" +
               std::to_string(kMinHeight) + " to " + std::to_string(kMaxImageSide) + "x" +
               std::to_string(kMaxImageSide);
      return false;
    }
    // Without --diagram-size the request keeps its defaults of 800 by 600.
    request->width = width;
    request->height = height;
  }
  return true;
}

int DrawAhuDiagrams(C_BLDll* library, const DlgVar* record, const AhuUnits& units,
                    const DiagramRequest& request) {
  // With nothing asked for, this succeeds without looking at the record.
  if (!request.Any()) return kExitOk;
  if (!UnitSelected(record)) {
    std::fprintf(stderr,
                 "Korrin ahu: no unit is selected for these inputs, so no diagram was "
                 "drawn\n");
    return kExitFailure;
  }
  const double flow = record->SupplyAirflowLs;
  // The condition is written as a negation so that a NaN flow fails as well as 0 or a negative
  // one.
  if (!(flow > 0)) {
    std::fprintf(stderr,
                 "Korrin ahu: the diagrams need a supply flow above 0 (--supply-flow); "
                 "no diagram was drawn\n");
    return kExitFailure;
  }
  SelectedPoint point;
  if (!KorrinSelectedSupplyPoint(library, record, &point)) {
    // Without a computed point the pressure is set to 0 and drawing goes on, so the fan diagram
    // marks the flow alone.
    point.pressure = 0;
    std::fprintf(stderr,
                 "Korrin ahu: the results have no operating point for these inputs; the fan "
                 "diagram shows the supply flow %s %s only\n",
                 FormatInUnit(flow, *units.flow).c_str(), units.flow->label);
  } else if (point.step < 0) {
    // The point exists but its fan step is negative; the diagrams are still drawn, without the
    // step.
    std::fprintf(stderr,
                 "Korrin ahu: the fan step of the results could not be found again; the fan "
                 "diagram marks the point without its step\n");
  }
  const DiagramPresentation presentation = PresentationOf(library, units);
  bool ok = true;
  for (bool fan : {true, false}) {
    const std::string& file = fan ? request.fanFile : request.soundFile;
    std::string* bytes = fan ? request.fanSvg : request.soundSvg;
    if (!file.empty() || bytes != nullptr) {
      // DrawOne is called before the &&, so the sound diagram is still drawn after the fan diagram
      // fails; the result fails if either did.
      ok = DrawOne(library, record, request, point, presentation, fan, file, bytes) && ok;
    }
  }
  return ok ? kExitOk : kExitFailure;
}

std::vector<ReportFigure> RecordAhuDiagrams(C_BLDll* library, const DlgVar* record,
                                            const AhuUnits& units, int width, int height) {
  std::vector<ReportFigure> figures;
  SelectedPoint point;
  // Unlike DrawAhuDiagrams, a missing unit or point gives no figures at all, not a fan diagram
  // showing the flow only.
  if (!UnitSelected(record) || !KorrinSelectedSupplyPoint(library, record, &point)) {
    std::fprintf(stderr,
                 "Korrin ahu: the results have no operating point for these inputs, so the "
                 "report shows no diagrams\n");
    return figures;
  }
  const DiagramPresentation presentation = PresentationOf(library, units);
  const std::string classId = ItemText(record->ClassID), id = ItemText(record->ID);
  for (bool fan : {true, false}) {
    // The recording surface is bounded to the requested size and painted white first, so the
    // figure has an opaque background.
    cairo_rectangle_t extents = {0, 0, static_cast<double>(width), static_cast<double>(height)};
    cairo_surface_t* recording =
        cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recording);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DeviceContext* dc = CreateDeviceContext(cr);
    cairo_destroy(cr);  // the device context holds its own reference
    // A device context that could not be created counts as result -1 and is reported like a failed
    // drawing.
    const int result =
        dc == nullptr ? -1
        : fan ? KorrinDrawFanDiagramAt(library, dc, nullptr, 0, 0, width, height, classId.c_str(),
                                       id.c_str(), point, &presentation)
              : KorrinDrawSoundDiagramAt(library, dc, nullptr, 0, 0, width, height,
                                         classId.c_str(), id.c_str(), point, &presentation);
    DeleteDeviceContext(dc);
    const std::string problem = DrawingProblem(result, fan, id);
    // Only surfaces that end up in figures pass to the caller; a failed one is destroyed here.
    if (!problem.empty()) {
      cairo_surface_destroy(recording);
      std::fprintf(stderr, "Korrin ahu: the report shows no %s diagram: %s\n",
                   fan ? "fan" : "sound", problem.c_str());
      continue;
    }
    // The caption is the library's text for the fan or sound diagram.
    figures.push_back({FrontEndText(library, fan ? kReportFanDiagram : kReportSoundDiagram),
                       recording, static_cast<double>(width), static_cast<double>(height)});
  }
  return figures;
}

void DrawAhuPagePictures(C_BLDll* library, const DlgVar* record, const AhuUnits& units,
                         bool unitSelected) {
  PagePictures* page = RequestedPagePictures();
  // Without a page request, or without a selected unit, nothing is drawn and nothing is reported.
  if (page == nullptr || !unitSelected) return;
  DiagramRequest request;
  // operator[] creates the map entry, so the page finds at least an empty string when drawing
  // fails.
  if (page->Wants("fan")) request.fanSvg = &page->drawn["fan"];
  if (page->Wants("sound")) request.soundSvg = &page->drawn["sound"];
  // Drawn at DiagramRequest's default 800 by 600; the exit code is ignored.
  DrawAhuDiagrams(library, record, units, request);
}
