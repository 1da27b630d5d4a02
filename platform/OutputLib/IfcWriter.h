// The IFC file of a selected product: an IFC4 (ADD2 TC1) STEP physical file
// for open BIM tools, made from the export document the library writes for
// the CAD host (slots 7 to 10), so that both files show the same product,
// geometry and duct connections. Entities and property sets:
// docs/ifc-export.md.
//
// Document in, bytes out: nothing here touches a file. The same document and
// identity always give the same bytes (ids and time stamp are not taken from
// the clock or chance).
#ifndef KORRIN_OUTPUTLIB_IFCWRITER_H_
#define KORRIN_OUTPUTLIB_IFCWRITER_H_

#include <string>

namespace output {

// The four kinds of product the dialogs select.
enum class IfcProductKind {
  kAirHandlingUnit,
  kAirTerminalDevice,
  kConnectionPart,
  kDistributionBox,
};

// What the record tells besides the export document.
struct IfcProductIdentity {
  IfcProductKind kind = IfcProductKind::kAirHandlingUnit;
  std::string family;    // the product family's name, "" when unknown
  std::string database;  // the product database's file name, without directories
};

// Writes the IFC file of the product in exportDocument (the text of an
// export file, docs/export-format.md) into *bytes. False with *error when
// the document holds no product or is malformed; *bytes is then empty.
bool WriteIfc(const std::string& exportDocument, const IfcProductIdentity& identity,
              std::string* bytes, std::string* error);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_IFCWRITER_H_
