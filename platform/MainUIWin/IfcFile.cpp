/*
 * Turns the product a dialog has selected into an IFC4 or binary glTF file. Each public
 * WriteProductFile overload fixes the IfcProductKind for its record type and calls the WriteMade
 * template. WriteMade checks that a product is selected, has the library write its export document
 * through ReadLibraryExport, passes that text to the OutputLib writer of the chosen MadeFormat,
 * and stores the bytes with SaveMadeFile. The two Parse functions read the option paths through
 * ParseOutputPath. An empty path returns kExitOk at once, and every failure prints a message that
 * begins with the command text and returns kExitFailure.
 */
#include "MainUIWin/IfcFile.h"

#include <cstdio>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/LibraryExport.h"
#include "OutputLib/GltfWriter.h"
#include "OutputLib/IfcWriter.h"

const FlagDescription kIfcOption = {"ifc", "FILE",
                                    "write the selected product as an IFC4 file for open BIM"};
const FlagDescription kGltfOption = {
    "gltf", "FILE.glb", "write the selected product as a binary glTF model (3D viewers, web)"};

namespace {

// The product database the record was selected from, without directories:
// the file fetched from the portal when there is one, else the local one.
template <class Record>
std::string DatabaseFileName(const Record* record) {
  std::string path = ItemText(record->ZK_DB_Internet_Name);
  if (path.empty()) path = ItemText(record->ZK_DB_Local_Name);
  // When both of the other names are empty, the record's plain database name is used; if it is
  // empty too, the result is empty.
  if (path.empty()) path = ItemText(record->ZK_DB_Name);
  // Only '/' counts as a separator, so "a/b/c.db" gives "c.db", and text with no '/' is returned
  // whole.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The two formats: what the messages call the file and the format, and
// the writer that makes its bytes of the export document.
struct MadeFormat {
  const char* file;    // "IFC file"
  const char* format;  // "IFC"
  bool (*write)(const std::string& document, const output::IfcProductIdentity& identity,
                std::string* bytes, std::string* error);
};

// IfcBytes and GltfBytes give both writers one signature, so a MadeFormat can hold either as a
// plain function pointer.
bool IfcBytes(const std::string& document, const output::IfcProductIdentity& identity,
              std::string* bytes, std::string* error) {
  return output::WriteIfc(document, identity, bytes, error);
}

bool GltfBytes(const std::string& document, const output::IfcProductIdentity& identity,
               std::string* bytes, std::string* error) {
  // The glTF writer takes only the kind from the identity; the family and database name are not
  // passed to it.
  return output::WriteGltf(document, identity.kind, bytes, error);
}

const MadeFormat kIfc = {"IFC file", "IFC", IfcBytes};
const MadeFormat kGltf = {"glTF file", "glTF", GltfBytes};

template <class Record>
int WriteMade(ProductFileFormat which, C_BLDll* library, Record* record,
              output::IfcProductKind kind, bool selected, const std::string& path,
              const char* command) {
  // An empty path means the option was not given, so the call succeeds without reading the record
  // or the library.
  if (path.empty()) return kExitOk;
  // Any value other than kIfc selects glTF.
  const MadeFormat& format = which == ProductFileFormat::kIfc ? kIfc : kGltf;
  const std::string product = ItemText(record->ID);
  // Both the dialog's flag and a non-empty product ID are required; either one failing writes
  // nothing.
  if (!selected || product.empty()) {
    std::fprintf(stderr, "%s: no product is selected for these inputs, so no %s was written\n",
                 command, format.file);
    return kExitFailure;
  }
  // The library's export document, the one source of the product's
  // properties, connections and geometry.
  std::string document;
  // ReadLibraryExport has already printed its reason, so this only returns the failure.
  if (!ReadLibraryExport(library, record, path, command, format.file, &document)) {
    return kExitFailure;
  }
  // The identity carries the kind fixed by the overload, the record's family ID and the bare
  // database file name.
  const output::IfcProductIdentity identity = {kind, ItemText(record->FamilyID),
                                               DatabaseFileName(record)};
  std::string bytes, error;
  if (!format.write(document, identity, &bytes, &error)) {
    std::fprintf(stderr, "%s: no %s was written for %s: %s\n", command, format.file,
                 product.c_str(), error.c_str());
    return kExitFailure;
  }
  // SaveMadeFile prints its own reason when the save fails.
  if (!SaveMadeFile(path, bytes, command, format.file)) return kExitFailure;
  // The success line goes to stderr as well, next to the error messages.
  std::fprintf(stderr, "%s: %s written as %s to %s\n", command, product.c_str(), format.format,
               path.c_str());
  return kExitOk;
}

}  // namespace

// Both request parsers are the same call and differ only in the flag description they pass.
bool ParseIfcRequest(const Arguments& args, const std::string& workingDirectory, std::string* path,
                     std::string* error) {
  return ParseOutputPath(args, kIfcOption, workingDirectory, path, error);
}

bool ParseGltfRequest(const Arguments& args, const std::string& workingDirectory, std::string* path,
                      std::string* error) {
  return ParseOutputPath(args, kGltfOption, workingDirectory, path, error);
}

// DlgVar is the record of the air handling unit dialog; each of the four overloads differs only in
// the record type and the kind it passes on.
int WriteProductFile(ProductFileFormat format, C_BLDll* library, DlgVar* record, bool selected,
                     const std::string& path, const char* command) {
  return WriteMade(format, library, record, output::IfcProductKind::kAirHandlingUnit, selected,
                   path, command);
}

int WriteProductFile(ProductFileFormat format, C_BLDll* library, AirTerminalDeviceDlgVar* record,
                     bool selected, const std::string& path, const char* command) {
  return WriteMade(format, library, record, output::IfcProductKind::kAirTerminalDevice, selected,
                   path, command);
}

int WriteProductFile(ProductFileFormat format, C_BLDll* library, ConnectionPartDlgVar* record,
                     bool selected, const std::string& path, const char* command) {
  return WriteMade(format, library, record, output::IfcProductKind::kConnectionPart, selected, path,
                   command);
}

int WriteProductFile(ProductFileFormat format, C_BLDll* library, DistributionBoxDlgVar* record,
                     bool selected, const std::string& path, const char* command) {
  return WriteMade(format, library, record, output::IfcProductKind::kDistributionBox, selected,
                   path, command);
}
