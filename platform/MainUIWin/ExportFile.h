// The --export option of the dialog subcommands: the selected product's
// export file for the CAD host, written through the library's export of the
// record's kind (slots 7 to 10; format in docs/export-format.md).
#ifndef KORRIN_MAINUIWIN_EXPORTFILE_H_
#define KORRIN_MAINUIWIN_EXPORTFILE_H_

#include <string>

#include "MainUIWin/Arguments.h"
#include "korrin/C_BLDll.h"

// The option, for a command's table of options.
extern const FlagDescription kExportOption;

// Reads the file name of option (--export, --ifc): the file's absolute path
// (relative paths are taken from workingDirectory), "" when not asked for.
// False with *error for an empty name or one that names a directory.
bool ParseOutputPath(const Arguments& args, const FlagDescription& option,
                     const std::string& workingDirectory, std::string* path, std::string* error);

// Reads --export: the file's absolute path (relative paths are taken from
// workingDirectory), "" when not asked for. False with *error for an empty
// name or one that names a directory.
bool ParseExportRequest(const Arguments& args, const std::string& workingDirectory,
                        std::string* path, std::string* error);

// Writes the export file of the product the record has selected, and says
// on stderr where it went (command begins every message). selected tells
// whether the dialog shows a selected product; without one nothing is
// written and the reason is given. An earlier file of that name is changed
// only by a successful export. Returns the exit code: 0 when the file was
// written, also when path is "" (nothing asked).
int WriteExportFile(C_BLDll* library, DlgVar* record, bool selected, const std::string& path,
                    const char* command);
int WriteExportFile(C_BLDll* library, AirTerminalDeviceDlgVar* record, bool selected,
                    const std::string& path, const char* command);
int WriteExportFile(C_BLDll* library, ConnectionPartDlgVar* record, bool selected,
                    const std::string& path, const char* command);
int WriteExportFile(C_BLDll* library, DistributionBoxDlgVar* record, bool selected,
                    const std::string& path, const char* command);

#endif  // KORRIN_MAINUIWIN_EXPORTFILE_H_
