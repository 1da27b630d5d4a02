/*
 * Maps a product kind and its export document to IFC terms: the entity names of the product, the
 * air side of each duct connection, and each port's flow direction and system type. ProductClassOf
 * picks the entities per kind. ConnectionSide gives an air handling unit one side per connection,
 * from that connection's system word. Every other kind gets a single side for the whole product
 * from RoomSideProductSide, which tries the device's class name, then the Block's system type,
 * then the type of the system it names. PortFlowDirection combines kind, side and the connection's
 * index into SOURCE or SINK. No function keeps state; each reads only its arguments.
 */
#include "OutputLib/IfcProductRules.h"

namespace output {

namespace {

// Ductwork system types of the CAD project (docs/ductwork-systems.md).
bool SideOfSystemType(int type, AirSide* side) {
  // Codes 0 to 3 give the four sides in enum order. Any other code leaves *side untouched and
  // returns false, so the caller can try its next source.
  switch (type) {
    case 0:
      *side = AirSide::kSupply;
      return true;
    case 1:
      *side = AirSide::kExtract;
      return true;
    case 2:
      *side = AirSide::kExhaust;
      return true;
    case 3:
      *side = AirSide::kOutdoor;
      return true;
    default:
      return false;
  }
}

// A missing attribute, or text that std::stoi rejects by throwing, gives fallback. std::stoi reads
// leading digits, so "12abc" gives 12.
int IntegerAttribute(const ExportDocument& document, const char* name, int fallback) {
  const auto found = document.blockAttributes.find(name);
  if (found == document.blockAttributes.end()) return fallback;
  try {
    return std::stoi(found->second);
  } catch (...) {
    return fallback;
  }
}

}  // namespace

IfcProductClass ProductClassOf(IfcProductKind kind) {
  switch (kind) {
    case IfcProductKind::kAirHandlingUnit:
      return {"IFCUNITARYEQUIPMENT", "IFCUNITARYEQUIPMENTTYPE", "AIRHANDLER",
              "Pset_UnitaryEquipmentTypeCommon"};
    case IfcProductKind::kAirTerminalDevice:
      return {"IFCAIRTERMINAL", "IFCAIRTERMINALTYPE", "DIFFUSER", "Pset_AirTerminalTypeCommon"};
    case IfcProductKind::kConnectionPart:
      return {"IFCDUCTFITTING", "IFCDUCTFITTINGTYPE", "TRANSITION", "Pset_DuctFittingTypeCommon"};
    case IfcProductKind::kDistributionBox:
      break;
  }
  // kDistributionBox breaks out to here, and so does any value the switch does not list.
  return {"IFCDUCTFITTING", "IFCDUCTFITTINGTYPE", "JUNCTION", "Pset_DuctFittingTypeCommon"};
}

const char* AirSideName(AirSide side) {
  switch (side) {
    case AirSide::kSupply:
      return "supply";
    case AirSide::kExtract:
      return "extract";
    case AirSide::kExhaust:
      return "exhaust";
    case AirSide::kOutdoor:
      break;
  }
  // kOutdoor breaks out to here, and so does any unlisted value.
  return "outdoor";
}

AirSide RoomSideProductSide(IfcProductKind kind, const ExportDocument& document) {
  if (kind == IfcProductKind::kAirTerminalDevice) {
    const auto found = document.blockAttributes.find("ClassName");
    if (found != document.blockAttributes.end() && found->second == "dExtractType") {
      return AirSide::kExtract;
    }
  }
  AirSide side = AirSide::kSupply;
  // The fallback -1 matches no system type, so a missing or unreadable zk_system_type falls
  // through to the system lookup. For example, zk_system_type "2" returns kExhaust at once.
  if (SideOfSystemType(IntegerAttribute(document, "zk_system_type", -1), &side)) return side;
  const int system = IntegerAttribute(document, "zk_system", 0);
  // The first entry whose id matches and whose type is known wins. An entry with a matching id but
  // an unknown type is skipped, and the search goes on.
  for (const ExportSystem& entry : document.systems) {
    if (entry.id == system && SideOfSystemType(entry.typeId, &side)) return side;
  }
  return AirSide::kSupply;
}

AirSide ConnectionSide(IfcProductKind kind, const ExportDocument& document, std::size_t index) {
  // All connections of a room-side product share its side, so index is unused here. For a unit,
  // at() throws on an index past the connections.
  if (kind != IfcProductKind::kAirHandlingUnit) return RoomSideProductSide(kind, document);
  const std::string& system = document.connections.at(index).system;
  // Matches the connection's system text exactly against the words of AirSideName, so "exhaust"
  // gives kExhaust. Any other text, including a differently cased word, falls back to supply.
  for (AirSide side : {AirSide::kSupply, AirSide::kExtract, AirSide::kExhaust, AirSide::kOutdoor}) {
    if (system == AirSideName(side)) return side;
  }
  return AirSide::kSupply;
}

const char* PortFlowDirection(IfcProductKind kind, AirSide side, std::size_t index) {
  // Air that flows away from the unit (supply, exhaust) or towards it
  // (extract, outdoor).
  const bool awayFromUnit = side == AirSide::kSupply || side == AirSide::kExhaust;
  bool leaves = false;
  switch (kind) {
    case IfcProductKind::kAirHandlingUnit:
      leaves = awayFromUnit;
      break;
    case IfcProductKind::kAirTerminalDevice:
      // A supply device takes air from its duct; an extract device gives it.
      leaves = !awayFromUnit;
      break;
    case IfcProductKind::kConnectionPart:
      // The first connection is the collar the terminal device sits in, the
      // others take the ducts.
      leaves = (index == 0) == awayFromUnit;
      break;
    case IfcProductKind::kDistributionBox:
      // The first connection takes the main duct, the others the branches.
      leaves = (index != 0) == awayFromUnit;
      break;
  }
  return leaves ? "SOURCE" : "SINK";
}

const char* PortSystemType(AirSide side) {
  // Supply and outdoor give VENTILATION; extract and exhaust give EXHAUST.
  return side == AirSide::kSupply || side == AirSide::kOutdoor ? "VENTILATION" : "EXHAUST";
}

}  // namespace output
