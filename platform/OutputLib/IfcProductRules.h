// How the four product kinds and their duct connections appear in IFC: the
// entity and type of the product, and per connection the air's direction
// and the system it belongs to. Reasons in docs/ifc-export.md.
#ifndef KORRIN_OUTPUTLIB_IFCPRODUCTRULES_H_
#define KORRIN_OUTPUTLIB_IFCPRODUCTRULES_H_

#include <cstddef>
#include <string>

#include "OutputLib/ExportDocument.h"
#include "OutputLib/IfcWriter.h"

namespace output {

// The entities of one product kind, upper case as STEP writes them.
struct IfcProductClass {
  const char* occurrence;      // "IFCAIRTERMINAL"
  const char* type;            // "IFCAIRTERMINALTYPE"
  const char* predefinedType;  // "DIFFUSER"
  const char* commonTypeSet;   // "Pset_AirTerminalTypeCommon"
};
IfcProductClass ProductClassOf(IfcProductKind kind);

// The air side a duct belongs to.
enum class AirSide { kSupply, kExtract, kExhaust, kOutdoor };

// The word of the export's system attribute ("supply", ...) for a side.
const char* AirSideName(AirSide side);

// The side of a room-side product as a whole: an extract device is on the
// extract side; otherwise the type of its ductwork system (the Block's
// zk_system_type, else that of the DuctworkSystem it names); supply when
// neither is known.
AirSide RoomSideProductSide(IfcProductKind kind, const ExportDocument& document);

// The side of connection number index (0-based) of the product: an air
// handling unit's own kind per connection, a room-side product's side for
// all of them.
AirSide ConnectionSide(IfcProductKind kind, const ExportDocument& document, std::size_t index);

// FlowDirection of the port ("SOURCE" or "SINK"): whether air leaves the
// product through the connection.
const char* PortFlowDirection(IfcProductKind kind, AirSide side, std::size_t index);

// SystemType of the port (an IfcDistributionSystemEnum value).
const char* PortSystemType(AirSide side);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_IFCPRODUCTRULES_H_
