// The --report option of the dialog subcommands: the selection as a
// printable A4 PDF (docs/report.md). The report is made from what the
// command's --json prints, the export document the library writes for the
// CAD host (connections, geometry) and the pictures the library draws, so
// it shows the same values with the same rounding and computes nothing.
#ifndef KORRIN_MAINUIWIN_REPORTFILE_H_
#define KORRIN_MAINUIWIN_REPORTFILE_H_

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "korrin/C_BLDll.h"

// The report's own words (data/text/*-report.txt).
enum ReportTextNumber {
  kReportTitle = 24001, kReportProduct, kReportFamily, kReportProductKey, kReportDatabase,
  kReportDatabaseName, kReportDate, kReportProgram, kReportInputs, kReportOperatingPoint,
  kReportFlow, kReportPressureDemand, kReportFanSpeed, kReportVoltage, kReportInRange, kReportYes,
  kReportNo, kReportSoundTable, kReportConnection, kReportSupply, kReportOutdoor, kReportExtract,
  kReportExhaust, kReportSurroundings, kReportDiagrams, kReportFanDiagram, kReportSoundDiagram,
  kReportAccessories, kReportChoices, kReportModel, kReportConnections, kReportNumber,
  kReportKind, kReportSize, kReportPosition, kReportDimensions, kReportResults,
  kReportAttenuation, kReportSizeWord, kReportType, kReportSystem, kReportOrientation,
  kReportState, kReportCollarLength,
  kReportButton = 24090, kReportDownloaded,
};

// The option, for a command's table of options.
extern const FlagDescription kReportOption;

// Reads --report as ParseOutputPath does.
bool ParseReportRequest(const Arguments& args, const std::string& workingDirectory,
                        std::string* path, std::string* error);

// A picture the command drew for the report (the AHU's diagrams): a Cairo
// surface, its size in pixels. WriteReportFile releases the surface.
struct ReportFigure {
  std::string caption;
  cairo_surface_t* surface;
  double width, height;
};

// Writes the report of the product the record has selected to path and
// says on stderr where it went (command begins every message). view is the
// command's --json document of this run; figures go after the results of
// the selection, and their surfaces are released here, also when nothing
// is written. selected tells whether the dialog shows a selected
// product; without one nothing is written and the reason is given. An
// earlier file at path is changed only by a successful write. Returns the
// exit code: 0 when the file was written, also when path is "".
int WriteReportFile(C_BLDll* library, DlgVar* record, bool selected, const nlohmann::json& view,
                    const std::vector<ReportFigure>& figures, const std::string& path,
                    const char* command);
int WriteReportFile(C_BLDll* library, AirTerminalDeviceDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command);
int WriteReportFile(C_BLDll* library, ConnectionPartDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command);
int WriteReportFile(C_BLDll* library, DistributionBoxDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command);

#endif  // KORRIN_MAINUIWIN_REPORTFILE_H_
