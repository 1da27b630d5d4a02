/*
 * Handles the --export option: it turns the option's value into an absolute file path and, after a
 * dialog run, writes the selected product's export through RunLibraryExport. ParseExportRequest
 * runs before the dialog, and WriteExportFile treats an empty path as nothing asked. The four
 * WriteExportFile overloads pass each record kind to one template, which refuses when no product
 * is selected or the record has an empty ID.
 */
#include "MainUIWin/ExportFile.h"

#include <sys/stat.h>

#include <cstdio>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/LibraryExport.h"

const FlagDescription kExportOption = {"export", "FILE",
                                       "write the selected product's export file for the CAD host"};

namespace {

// The library's export of the record and the answer to its result.
template <class Record>
int Export(C_BLDll* library, Record* record, bool selected, const std::string& path,
           const char* command) {
  // An empty path means --export was not given, which is success, so a dialog run without the
  // option still exits 0.
  if (path.empty()) return kExitOk;
  const std::string product = ItemText(record->ID);
  // An empty ID counts as no selection even when the dialog reports one, and the exit code is then
  // a failure.
  if (!selected || product.empty()) {
    std::fprintf(stderr, "%s: no product is selected for these inputs, so no export file was written\n",
                 command);
    return kExitFailure;
  }
  if (!RunLibraryExport(library, record, path, path, command, "export file")) return kExitFailure;
  std::fprintf(stderr, "%s: %s exported to %s\n", command, product.c_str(), path.c_str());
  return kExitOk;
}

}  // namespace

bool ParseOutputPath(const Arguments& args, const FlagDescription& option,
                     const std::string& workingDirectory, std::string* path, std::string* error) {
  path->clear();
  if (!args.Has(option.name)) return true;
  const std::string value = args.Value(option.name);
  // The library works in its program directory: a relative path is taken
  // from the directory the user started in.
  const std::string absolute = AbsolutePath(value, workingDirectory);
  struct stat status;
  // A trailing '/' or an existing directory is refused before anything is written. A missing file
  // is accepted, since the export creates it, and a stat failure for any other reason also lets
  // the path through.
  if (value.empty() || value.back() == '/' ||
      (stat(absolute.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
    *error = "--" + std::string(option.name) + ": '" + value + "' is not a file name";
    return false;
  }
  *path = absolute;
  return true;
}

bool ParseExportRequest(const Arguments& args, const std::string& workingDirectory,
                        std::string* path, std::string* error) {
  return ParseOutputPath(args, kExportOption, workingDirectory, path, error);
}

int WriteExportFile(C_BLDll* library, DlgVar* record, bool selected, const std::string& path,
                    const char* command) {
  return Export(library, record, selected, path, command);
}

int WriteExportFile(C_BLDll* library, AirTerminalDeviceDlgVar* record, bool selected,
                    const std::string& path, const char* command) {
  return Export(library, record, selected, path, command);
}

int WriteExportFile(C_BLDll* library, ConnectionPartDlgVar* record, bool selected,
                    const std::string& path, const char* command) {
  return Export(library, record, selected, path, command);
}

int WriteExportFile(C_BLDll* library, DistributionBoxDlgVar* record, bool selected,
                    const std::string& path, const char* command) {
  return Export(library, record, selected, path, command);
}
