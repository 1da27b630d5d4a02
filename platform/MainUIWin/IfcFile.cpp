#include "MainUIWin/IfcFile.h"

#include <cstdio>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/LibraryExport.h"
#include "OutputLib/IfcWriter.h"

const FlagDescription kIfcOption = {"ifc", "FILE",
                                    "write the selected product as an IFC4 file for open BIM"};

namespace {

// The product database the record was selected from, without directories:
// the file fetched from the portal when there is one, else the local one.
template <class Record>
std::string DatabaseFileName(const Record* record) {
  std::string path = ItemText(record->ZK_DB_Internet_Name);
  if (path.empty()) path = ItemText(record->ZK_DB_Local_Name);
  if (path.empty()) path = ItemText(record->ZK_DB_Name);
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <class Record>
int WriteIfc(C_BLDll* library, Record* record, output::IfcProductKind kind, bool selected,
             const std::string& path, const char* command) {
  if (path.empty()) return kExitOk;
  const std::string product = ItemText(record->ID);
  if (!selected || product.empty()) {
    std::fprintf(stderr,
                 "%s: no product is selected for these inputs, so no IFC file was written\n",
                 command);
    return kExitFailure;
  }
  // The library's export document, the one source of the product's
  // properties, connections and geometry.
  std::string document;
  if (!ReadLibraryExport(library, record, path, command, "IFC file", &document)) {
    return kExitFailure;
  }
  const output::IfcProductIdentity identity = {kind, ItemText(record->FamilyID),
                                               DatabaseFileName(record)};
  std::string bytes, error;
  if (!output::WriteIfc(document, identity, &bytes, &error)) {
    std::fprintf(stderr, "%s: no IFC file was written for %s: %s\n", command, product.c_str(),
                 error.c_str());
    return kExitFailure;
  }
  if (!SaveMadeFile(path, bytes, command, "IFC file")) return kExitFailure;
  std::fprintf(stderr, "%s: %s written as IFC to %s\n", command, product.c_str(), path.c_str());
  return kExitOk;
}

}  // namespace

bool ParseIfcRequest(const Arguments& args, const std::string& workingDirectory, std::string* path,
                     std::string* error) {
  return ParseOutputPath(args, kIfcOption, workingDirectory, path, error);
}

int WriteIfcFile(C_BLDll* library, DlgVar* record, bool selected, const std::string& path,
                 const char* command) {
  return WriteIfc(library, record, output::IfcProductKind::kAirHandlingUnit, selected, path,
                  command);
}

int WriteIfcFile(C_BLDll* library, AirTerminalDeviceDlgVar* record, bool selected,
                 const std::string& path, const char* command) {
  return WriteIfc(library, record, output::IfcProductKind::kAirTerminalDevice, selected, path,
                  command);
}

int WriteIfcFile(C_BLDll* library, ConnectionPartDlgVar* record, bool selected,
                 const std::string& path, const char* command) {
  return WriteIfc(library, record, output::IfcProductKind::kConnectionPart, selected, path,
                  command);
}

int WriteIfcFile(C_BLDll* library, DistributionBoxDlgVar* record, bool selected,
                 const std::string& path, const char* command) {
  return WriteIfc(library, record, output::IfcProductKind::kDistributionBox, selected, path,
                  command);
}
