#include "MainUIWin/ExportFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogView.h"

const FlagDescription kExportOption = {"export", "FILE",
                                       "write the selected product's export file for the CAD host"};

namespace {

// The library's export of the record and the answer to its result.
template <class Record>
int Export(C_BLDll* library, Record* record, bool selected, const std::string& path,
           const char* command) {
  if (path.empty()) return kExitOk;
  const std::string product = ItemText(record->ID);
  if (!selected || product.empty()) {
    std::fprintf(stderr, "%s: no product is selected for these inputs, so no export file was written\n",
                 command);
    return kExitFailure;
  }
  int result = -1;
  try {
    result = library->ExportToACAD(path.c_str(), record);
  } catch (const std::exception& e) {
    // The XML layer's failures (a file that cannot be written) arrive as
    // exceptions; the file of that name, if any, is as it was.
    std::fprintf(stderr, "%s: the export file %s could not be written: %s\n", command,
                 path.c_str(), e.what());
    return kExitFailure;
  }
  switch (result) {
    case 0:
      std::fprintf(stderr, "%s: %s exported to %s\n", command, product.c_str(), path.c_str());
      return kExitOk;
    case -5:
      std::fprintf(stderr,
                   "%s: the product database holds no 3D model for %s (record class %s), so no "
                   "export file was written\n",
                   command, product.c_str(), ItemText(record->ClassID).c_str());
      return kExitFailure;
    case -2:
      std::fprintf(stderr, "%s: not enough memory for the export of %s; no file was written\n",
                   command, product.c_str());
      return kExitFailure;
    default:
      std::fprintf(stderr, "%s: the export of %s was refused (%d); no file was written\n",
                   command, product.c_str(), result);
      return kExitFailure;
  }
}

}  // namespace

bool ParseExportRequest(const Arguments& args, const std::string& workingDirectory,
                        std::string* path, std::string* error) {
  path->clear();
  if (!args.Has(kExportOption.name)) return true;
  const std::string value = args.Value(kExportOption.name);
  // The library works in its program directory: a relative path is taken
  // from the directory the user started in.
  const std::string absolute = AbsolutePath(value, workingDirectory);
  struct stat status;
  if (value.empty() || value.back() == '/' ||
      (stat(absolute.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
    *error = "--export: '" + value + "' is not a file name";
    return false;
  }
  *path = absolute;
  return true;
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
