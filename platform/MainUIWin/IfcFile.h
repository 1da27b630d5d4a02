// The --ifc and --gltf options of the dialog subcommands: the selected
// product as an IFC4 file for open BIM tools (docs/ifc-export.md) or as a
// binary glTF file for 3D viewers and web pages (docs/model-format.md),
// made by OutputLib from the export document the library writes for the CAD
// host.
#ifndef KORRIN_MAINUIWIN_IFCFILE_H_
#define KORRIN_MAINUIWIN_IFCFILE_H_

#include <string>

#include "MainUIWin/Arguments.h"
#include "korrin/C_BLDll.h"

// The options, for a command's table of options.
extern const FlagDescription kIfcOption;
extern const FlagDescription kGltfOption;

// Read --ifc and --gltf as ParseOutputPath does.
bool ParseIfcRequest(const Arguments& args, const std::string& workingDirectory, std::string* path,
                     std::string* error);
bool ParseGltfRequest(const Arguments& args, const std::string& workingDirectory, std::string* path,
                      std::string* error);

// The files made of the export document: IFC4 or binary glTF.
enum class ProductFileFormat { kIfc, kGltf };

// Writes the file of the format of the product the record has selected to
// path and says on stderr where it went (command begins every message).
// selected tells whether the dialog shows a selected product; without one
// nothing is written and the reason is given. The export document is made
// in a private temporary file, which is removed again. An earlier file at
// path is changed only by a successful write; a path that is not a regular
// file (a device) is refused. Returns the exit code: 0 when the file was
// written, also when path is "" (nothing asked).
int WriteProductFile(ProductFileFormat format, C_BLDll* library, DlgVar* record, bool selected,
                     const std::string& path, const char* command);
int WriteProductFile(ProductFileFormat format, C_BLDll* library, AirTerminalDeviceDlgVar* record,
                     bool selected, const std::string& path, const char* command);
int WriteProductFile(ProductFileFormat format, C_BLDll* library, ConnectionPartDlgVar* record,
                     bool selected, const std::string& path, const char* command);
int WriteProductFile(ProductFileFormat format, C_BLDll* library, DistributionBoxDlgVar* record,
                     bool selected, const std::string& path, const char* command);

#endif  // KORRIN_MAINUIWIN_IFCFILE_H_
