/*
 * Turns an export document and a product identity into the text of an IFC4 STEP file. WriteIfc
 * reads the document, requires a Name property, and builds an id seed from the kind, family,
 * database and raw document text. IfcFile::Build then adds instances in this order: the spatial
 * tree from project to storey, the tessellated body, the product and its containment, the type
 * with its property sets, the occurrence property sets, and one port per connection nested under
 * the product. Each Add returns an instance number that later instances cite through Ref, so an
 * instance is added before any instance that refers to it. Text wraps the instances with the fixed
 * header values.
 */
#include "OutputLib/IfcWriter.h"

#include <cmath>
#include <vector>

#include "OutputLib/ExportDocument.h"
#include "OutputLib/ExportMesh.h"
#include "OutputLib/GlobalId.h"
#include "OutputLib/IfcProductRules.h"
#include "OutputLib/StepWriter.h"

namespace output {

namespace {

using step::Boolean;
using step::Enum;
using step::kDerived;
using step::kUnset;
using step::List;
using step::Real;
using step::Ref;
using step::String;
using step::Typed;
using Attributes = std::vector<std::string>;

const char kManufacturer[] = "Korrin";
// A fixed time stamp: the file's content, not the moment it was written,
// decides its bytes.
const char kTimeStamp[] = "2020-06-01T00:00:00";
const char kViewDefinition[] = "ViewDefinition [ReferenceView_V1.2]";
// Octave bands of the export's sound texts, 63 Hz to 8 kHz.
const double kBandFrequencies[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
// Divisor from the export's litres to cubic metres: 250 l/s becomes 0.25 m3/s.
const double kLitresPerCubicMetre = 1000;

// A missing property gives empty text, and callers treat empty as absent. ProductType then tries
// the block attribute, and WriteIfc rejects the document.
std::string PropertyText(const std::map<std::string, ExportProperty>& properties, const char* id) {
  const auto found = properties.find(id);
  return found != properties.end() ? found->second.text : "";
}

std::string BlockAttribute(const ExportDocument& document, const char* name) {
  const auto found = document.blockAttributes.find(name);
  return found != document.blockAttributes.end() ? found->second : "";
}

// A number of the export's text; false for an empty or other text.
bool Number(const std::string& text, double* value) {
  std::vector<double> numbers;
  // Exactly one number is accepted: "12 13" fails, as does text ParseNumbers rejects. *value is
  // left unchanged on failure.
  if (!ParseNumbers(text, &numbers) || numbers.size() != 1) return false;
  *value = numbers[0];
  return true;
}

// An optional text attribute: unset when empty.
std::string OptionalString(const std::string& text) { return text.empty() ? kUnset : String(text); }

// Builds the file's instances in dependency order.
class IfcFile {
 public:
  // ids_ is built once from the content text; every GlobalId in the file is then asked of it by a
  // role string.
  IfcFile(const ExportDocument& document, const IfcProductIdentity& identity,
          const std::string& content)
      : document_(document),
        identity_(identity),
        ids_(content),
        class_(ProductClassOf(identity.kind)) {}

  bool Build(std::string* error);
  std::string Text() const {
    return file_.Text(kViewDefinition, ProductCode() + ".ifc", kTimeStamp, kManufacturer, "IFC4");
  }

 private:
  std::string ProductCode() const { return ProductCodeOf(document_); }
  std::string ProductName() const { return ProductNameOf(document_); }
  // Returns the new instance's number, which later instances cite through Ref.
  int Add(const std::string& entity, const Attributes& attributes) {
    return file_.Add(entity, attributes);
  }
  // Each call site passes its own role text, such as "port 2 duct relation", so that different
  // instances ask ids_ for different roles.
  std::string Id(const std::string& role) const { return String(ids_.Make(role)); }
  int Point(const double p[3]) {
    return Add("IFCCARTESIANPOINT", {List({Real(p[0]), Real(p[1]), Real(p[2])})});
  }
  int Direction(const double d[3]) {
    return Add("IFCDIRECTION", {List({Real(d[0]), Real(d[1]), Real(d[2])})});
  }
  int Placement(int relativeTo, const double origin[3], const double* axis,
                const double* refDirection);
  int Units();
  void Project();
  int ProductType();
  int Body(std::string* error, bool* ok);
  void Ports(int product, int productPlacement);
  void PortSets(int port, std::size_t index, AirSide side);
  void ProductSets(int product);
  // A property set with its properties (instance numbers), related to the
  // objects by IfcRelDefinesByProperties unless it belongs to a type.
  int PropertySet(const std::string& role, const std::string& name,
                  const std::vector<int>& properties);
  void Relate(const std::string& role, int set, const std::vector<int>& objects);
  int Single(const std::string& name, const std::string& value) {
    return Add("IFCPROPERTYSINGLEVALUE", {String(name), kUnset, value, kUnset});
  }
  int Label(const std::string& name, const std::string& text) {
    return Single(name, Typed("IFCLABEL", String(text)));
  }
  int SoundCurve(const std::string& description, const std::string& bands);
  // Adds Pset_SoundGeneration with the bands of the export's spectrum text
  // to the object; nothing when the text holds no eight bands.
  void SoundGeneration(const std::string& role, const ExportProperty& spectrum, int object);
  // l/s of the export to the file's m3/s.
  std::string Flow(double litresPerSecond) const {
    return Typed("IFCVOLUMETRICFLOWRATEMEASURE", Real(litresPerSecond / kLitresPerCubicMetre));
  }
  double ConnectionFlow(AirSide side) const;

  const ExportDocument& document_;
  const IfcProductIdentity& identity_;
  const GlobalIdMaker ids_;
  const IfcProductClass class_;
  step::Writer file_;
  // These stay 0 until Project sets them. Build therefore calls Project before Body and the
  // product placement, which refer to them.
  int bodyContext_ = 0;
  int modelContext_ = 0;
  int storeyPlacement_ = 0;
  int storey_ = 0;
  int projectUnits_ = 0;
  int project_ = 0;
};

// Adds the point, the optional z and x directions, the axis placement and the local placement. A
// relativeTo of 0 leaves PlacementRelTo unset, as the site needs. A null axis or refDirection
// leaves that attribute unset, so IFC's default axes apply.
int IfcFile::Placement(int relativeTo, const double origin[3], const double* axis,
                       const double* refDirection) {
  const int location = Point(origin);
  const std::string z = axis != nullptr ? Ref(Direction(axis)) : kUnset;
  const std::string x = refDirection != nullptr ? Ref(Direction(refDirection)) : kUnset;
  const int placement = Add("IFCAXIS2PLACEMENT3D", {Ref(location), z, x});
  return Add("IFCLOCALPLACEMENT", {relativeTo > 0 ? Ref(relativeTo) : kUnset, Ref(placement)});
}

int IfcFile::Units() {
  const struct {
    const char* type;
    const char* prefix;
    const char* name;
  } units[] = {
      {"LENGTHUNIT", "MILLI", "METRE"},       {"AREAUNIT", nullptr, "SQUARE_METRE"},
      {"VOLUMEUNIT", nullptr, "CUBIC_METRE"}, {"PLANEANGLEUNIT", nullptr, "RADIAN"},
      {"TIMEUNIT", nullptr, "SECOND"},        {"FREQUENCYUNIT", nullptr, "HERTZ"},
      {"PRESSUREUNIT", nullptr, "PASCAL"},
  };
  // Lengths are declared in millimetres, matching the export coordinates that Point and Body write
  // unscaled. The other quantities use plain SI units, which is why Flow converts litres per
  // second to cubic metres per second.
  Attributes refs;
  for (const auto& unit : units) {
    refs.push_back(Ref(
        Add("IFCSIUNIT", {kDerived, Enum(unit.type),
                          unit.prefix != nullptr ? Enum(unit.prefix) : kUnset, Enum(unit.name)})));
  }
  return Add("IFCUNITASSIGNMENT", {List(refs)});
}

void IfcFile::Project() {
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  const double east[3] = {1, 0, 0};
  // The world frame sits at the origin with Z up and X east; the model context rests on it.
  const int world =
      Add("IFCAXIS2PLACEMENT3D", {Ref(Point(origin)), Ref(Direction(up)), Ref(Direction(east))});
  modelContext_ = Add("IFCGEOMETRICREPRESENTATIONCONTEXT",
                      {kUnset, String("Model"), "3", Real(1e-5), Ref(world), kUnset});
  // The body subcontext derives its precision, dimension and frame from the model context through
  // the kDerived attributes.
  bodyContext_ = Add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT",
                     {String("Body"), String("Model"), kDerived, kDerived, kDerived, kDerived,
                      Ref(modelContext_), kUnset, Enum("MODEL_VIEW"), kUnset});
  projectUnits_ = Units();
  project_ = Add("IFCPROJECT",
                 {Id("project"), kUnset, String(ProductCode()), String("Korrin product selection"),
                  kUnset, kUnset, kUnset, List({Ref(modelContext_)}), Ref(projectUnits_)});
  // Site, building and storey are each placed at the origin relative to the one above. The
  // product's placement chain therefore resolves to the world frame.
  const int sitePlacement = Placement(0, origin, nullptr, nullptr);
  const int site =
      Add("IFCSITE", {Id("site"), kUnset, String("Site"), kUnset, kUnset, Ref(sitePlacement),
                      kUnset, kUnset, Enum("ELEMENT"), kUnset, kUnset, kUnset, kUnset, kUnset});
  const int buildingPlacement = Placement(sitePlacement, origin, nullptr, nullptr);
  const int building = Add("IFCBUILDING", {Id("building"), kUnset, String("Building"), kUnset,
                                           kUnset, Ref(buildingPlacement), kUnset, kUnset,
                                           Enum("ELEMENT"), kUnset, kUnset, kUnset});
  storeyPlacement_ = Placement(buildingPlacement, origin, nullptr, nullptr);
  storey_ =
      Add("IFCBUILDINGSTOREY", {Id("storey"), kUnset, String("Storey"), kUnset, kUnset,
                                Ref(storeyPlacement_), kUnset, kUnset, Enum("ELEMENT"), Real(0)});
  // Project, site, building and storey are joined by aggregation; storey_ later contains the
  // product.
  Add("IFCRELAGGREGATES",
      {Id("project site"), kUnset, kUnset, kUnset, Ref(project_), List({Ref(site)})});
  Add("IFCRELAGGREGATES",
      {Id("site building"), kUnset, kUnset, kUnset, Ref(site), List({Ref(building)})});
  Add("IFCRELAGGREGATES",
      {Id("building storey"), kUnset, kUnset, kUnset, Ref(building), List({Ref(storey_)})});
}

int IfcFile::Body(std::string* error, bool* ok) {
  Mesh mesh;
  *ok = ReadMesh(document_.nodes, &mesh, error);
  // A failed ReadMesh stops the build with its error. A mesh without triangles returns 0 and
  // leaves the product without a representation, which is not an error.
  if (!*ok || mesh.triangles.empty()) return 0;
  Attributes points;
  // The points come as a flat list, three numbers per point. A trailing incomplete group is
  // dropped by the i + 2 test, so seven numbers give two points.
  for (std::size_t i = 0; i + 2 < mesh.points.size(); i += 3) {
    points.push_back(
        List({Real(mesh.points[i]), Real(mesh.points[i + 1]), Real(mesh.points[i + 2])}));
  }
  Attributes triangles;
  // Triangles are read the same way, as flat triples of point indices.
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    // IFC counts the points from 1.
    triangles.push_back(
        List({step::Integer(mesh.triangles[i] + 1), step::Integer(mesh.triangles[i + 1] + 1),
              step::Integer(mesh.triangles[i + 2] + 1)}));
  }
  const int pointList = Add("IFCCARTESIANPOINTLIST3D", {List(points)});
  const int faces =
      Add("IFCTRIANGULATEDFACESET", {Ref(pointList), kUnset, kUnset, List(triangles), kUnset});
  const int representation =
      Add("IFCSHAPEREPRESENTATION",
          {Ref(bodyContext_), String("Body"), String("Tessellation"), List({Ref(faces)})});
  return Add("IFCPRODUCTDEFINITIONSHAPE", {kUnset, kUnset, List({Ref(representation)})});
}

int IfcFile::ProductType() {
  // Identity of the product, the same for every placed copy of it.
  std::string productClass = PropertyText(document_.properties, "QPDClass");
  // The QPDClass property is preferred; the Block attribute is used only when the property is
  // empty or missing.
  if (productClass.empty()) productClass = BlockAttribute(document_, "QPDClass");
  std::vector<int> data = {Label("ProductCode", ProductCode()), Label("Family", identity_.family),
                           Label("Database", identity_.database),
                           Label("ProductClass", productClass)};
  const std::string note = PropertyText(document_.properties, "Note");
  if (!note.empty()) {
    data.push_back(Single("Note", Typed("IFCTEXT", String(note))));
  }
  // These three sets reach the type through its HasPropertySets list, so no Relate call follows
  // them.
  const int productData = PropertySet("type data", "Korrin_ProductData", data);
  const int manufacturer =
      PropertySet("type manufacturer", "Pset_ManufacturerTypeInformation",
                  {Single("ArticleNumber", Typed("IFCIDENTIFIER", String(ProductCode()))),
                   Label("ModelReference", ProductCode()), Label("ModelLabel", ProductName()),
                   Label("Manufacturer", kManufacturer)});
  const int common =
      PropertySet("type common", class_.commonTypeSet,
                  {Single("Reference", Typed("IFCIDENTIFIER", String(ProductCode())))});
  // The type is named by the product code; its ElementType is the family and its PredefinedType
  // comes from the product class.
  return Add(class_.type, {Id("type"), kUnset, String(ProductCode()), OptionalString(ProductName()),
                           kUnset, List({Ref(productData), Ref(manufacturer), Ref(common)}), kUnset,
                           kUnset, OptionalString(identity_.family), Enum(class_.predefinedType)});
}

int IfcFile::PropertySet(const std::string& role, const std::string& name,
                         const std::vector<int>& properties) {
  Attributes refs;
  for (int property : properties) refs.push_back(Ref(property));
  // Only creates the set. Occurrence sets must then be passed to Relate to reach their objects.
  return Add("IFCPROPERTYSET", {Id(role), kUnset, String(name), kUnset, List(refs)});
}

void IfcFile::Relate(const std::string& role, int set, const std::vector<int>& objects) {
  Attributes refs;
  for (int object : objects) refs.push_back(Ref(object));
  // The " relation" suffix keeps the relation's role distinct from the role its set was made with.
  Add("IFCRELDEFINESBYPROPERTIES",
      {Id(role + " relation"), kUnset, kUnset, kUnset, List(refs), Ref(set)});
}

int IfcFile::SoundCurve(const std::string& description, const std::string& bands) {
  std::vector<double> levels;
  // Exactly eight numbers are needed, one per band in kBandFrequencies order. Otherwise this
  // returns 0, and SoundGeneration adds nothing.
  if (!ParseNumbers(bands, &levels) || levels.size() != 8) return 0;
  Attributes frequencies, powers;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    frequencies.push_back(Typed("IFCFREQUENCYMEASURE", Real(kBandFrequencies[i])));
    powers.push_back(Typed("IFCSOUNDPOWERLEVELMEASURE", Real(levels[i])));
  }
  // The frequencies are the table's defining values and the levels its defined values; the
  // description comes from the spectrum's info text.
  return Add("IFCPROPERTYTABLEVALUE",
             {String("SoundCurve"), OptionalString(description), List(frequencies), List(powers),
              kUnset, kUnset, kUnset, kUnset});
}

void IfcFile::SoundGeneration(const std::string& role, const ExportProperty& spectrum, int object) {
  const int curve = SoundCurve(spectrum.info, spectrum.text);
  if (curve == 0) return;
  Relate(role, PropertySet(role, "Pset_SoundGeneration", {curve}), {object});
}

double IfcFile::ConnectionFlow(AirSide side) const {
  // Supply and outdoor read SupplyAirFlow; extract and exhaust read ExtractAirFlow. This holds
  // only for a unit, whose values come from properties. A terminal device always reads the Block's
  // SupplyAirFlow, whatever the side. Other kinds, and text that is not a single number, give -1,
  // which means unknown.
  const char* id =
      side == AirSide::kSupply || side == AirSide::kOutdoor ? "SupplyAirFlow" : "ExtractAirFlow";
  double flow = 0;
  if (identity_.kind == IfcProductKind::kAirHandlingUnit) {
    if (Number(PropertyText(document_.properties, id), &flow)) return flow;
  } else if (identity_.kind == IfcProductKind::kAirTerminalDevice) {
    if (Number(BlockAttribute(document_, "SupplyAirFlow"), &flow)) return flow;
  }
  return -1;
}

void IfcFile::ProductSets(int product) {
  if (identity_.kind == IfcProductKind::kAirTerminalDevice) {
    // AirflowType is SUPPLYAIR only when the device's side is supply; every other side gives
    // EXHAUSTAIR.
    std::vector<int> properties = {
        Add("IFCPROPERTYENUMERATEDVALUE",
            {String("AirflowType"), kUnset,
             List({Typed("IFCLABEL",
                         String(RoomSideProductSide(identity_.kind, document_) == AirSide::kSupply
                                    ? "SUPPLYAIR"
                                    : "EXHAUSTAIR"))}),
             kUnset})};
    // For a terminal device the side does not change which value is read; a negative result adds
    // no rate.
    const double flow = ConnectionFlow(AirSide::kSupply);
    if (flow >= 0) properties.push_back(Single("AirFlowRate", Flow(flow)));
    Relate("occurrence terminal",
           PropertySet("occurrence terminal", "Pset_AirTerminalOccurrence", properties), {product});
  }
  if (identity_.kind == IfcProductKind::kAirHandlingUnit) {
    std::vector<int> properties;
    const struct {
      const char* id;
      AirSide side;
    } flows[] = {{"SupplyAirFlow", AirSide::kSupply}, {"ExtractAirFlow", AirSide::kExtract}};
    for (const auto& flow : flows) {
      const double value = ConnectionFlow(flow.side);
      if (value >= 0) properties.push_back(Single(flow.id, Flow(value)));
    }
    for (const char* id : {"SupplyPressureDrop", "ExtractPressureDrop"}) {
      double value = 0;
      if (Number(PropertyText(document_.properties, id), &value)) {
        // Pressure drops are written as read, in the pascals declared by Units.
        properties.push_back(Single(id, Typed("IFCPRESSUREMEASURE", Real(value))));
      }
    }
    if (!properties.empty()) {
      Relate("occurrence selection",
             PropertySet("occurrence selection", "Korrin_Selection", properties), {product});
    }
    const auto sound = document_.properties.find("SoundGeneration");
    if (sound != document_.properties.end()) {
      SoundGeneration("occurrence sound", sound->second, product);
    }
  }
}

void IfcFile::PortSets(int port, std::size_t index, AirSide side) {
  const ExportConnection& connection = document_.connections[index];
  // The 1-based role ("port 1") matches the one Ports gives the port itself; the suffixes below
  // keep each set's role distinct.
  const std::string role = "port " + std::to_string(index + 1);
  const auto length = [](double mm) { return Typed("IFCPOSITIVELENGTHMEASURE", Real(mm)); };
  // A round connection has its diameter as the only size.
  std::vector<int> properties;
  if (connection.dimension[0] > 0) {
    properties.push_back(Single("NominalWidth", length(connection.dimension[0])));
  }
  if (connection.dimension[1] > 0) {
    properties.push_back(Single("NominalHeight", length(connection.dimension[1])));
  }
  double flow = ConnectionFlow(side);
  if (identity_.kind == IfcProductKind::kAirHandlingUnit) {
    // A unit's flow of one side is shared among that side's connections.
    int sharing = 0;
    for (std::size_t i = 0; i < document_.connections.size(); ++i) {
      if (ConnectionSide(identity_.kind, document_, i) == side) ++sharing;
    }
    if (sharing > 1) flow /= sharing;
  }
  // Connection parts and distribution boxes get no flow rate.
  if (flow >= 0 && (identity_.kind == IfcProductKind::kAirHandlingUnit ||
                    identity_.kind == IfcProductKind::kAirTerminalDevice)) {
    properties.push_back(Single("VolumetricFlowRate", Flow(flow)));
  }
  if (!properties.empty()) {
    Relate(role + " duct", PropertySet(role + " duct", "Pset_DistributionPortTypeDuct", properties),
           {port});
  }
  // Sound data is read per connection only for a unit, from that connection's own SoundGeneration
  // property.
  if (identity_.kind == IfcProductKind::kAirHandlingUnit) {
    const auto sound = connection.properties.find("SoundGeneration");
    if (sound != connection.properties.end()) {
      SoundGeneration(role + " sound", sound->second, port);
    }
  }
}

void IfcFile::Ports(int product, int productPlacement) {
  Attributes ports;
  // Ports follow the connection order, so index i drives PortFlowDirection's first-connection rule
  // and the port's role number.
  for (std::size_t i = 0; i < document_.connections.size(); ++i) {
    const ExportConnection& connection = document_.connections[i];
    const AirSide side = ConnectionSide(identity_.kind, document_, i);
    // The port's z axis points the way the connection faces, its x axis
    // along the connection's normal (left out when the two are parallel).
    const double* axis = connection.direction;
    const double* normal = connection.normal;
    // Cross product of direction and normal. Direction (0,0,1) with normal (1,0,0) gives (0,1,0),
    // so both axes are used. A parallel normal (0,0,2) gives zero, and x is left unset. A zero
    // direction leaves both unset.
    const double cross[3] = {axis[1] * normal[2] - axis[2] * normal[1],
                             axis[2] * normal[0] - axis[0] * normal[2],
                             axis[0] * normal[1] - axis[1] * normal[0]};
    const bool axisUsable = std::hypot(axis[0], axis[1], axis[2]) > 0;
    const bool normalUsable = axisUsable && std::hypot(cross[0], cross[1], cross[2]) > 1e-9;
    // The port is placed relative to the product's placement, so connection positions are read in
    // product coordinates.
    const int placement = Placement(productPlacement, connection.position,
                                    axisUsable ? axis : nullptr, normalUsable ? normal : nullptr);
    std::string systemName;
    // The last matching system wins; when none matches, the description is left unset.
    for (const ExportSystem& system : document_.systems) {
      if (system.id == connection.systemId) systemName = system.name;
    }
    // The port's Name is the connection's id, its Description the system name, and its ObjectType
    // the side word.
    const int port = Add("IFCDISTRIBUTIONPORT",
                         {Id("port " + std::to_string(i + 1)), kUnset, String(connection.id),
                          OptionalString(systemName), String(AirSideName(side)), Ref(placement),
                          kUnset, Enum(PortFlowDirection(identity_.kind, side, i)), Enum("DUCT"),
                          Enum(PortSystemType(side))});
    PortSets(port, i, side);
    ports.push_back(Ref(port));
  }
  // A product without connections gets no nesting relation.
  if (ports.empty()) return;
  Add("IFCRELNESTS", {Id("ports"), kUnset, String("Ports"), kUnset, Ref(product), List(ports)});
}

// Returns false only when the mesh cannot be read, with the error ReadMesh set.
bool IfcFile::Build(std::string* error) {
  Project();
  bool ok = true;
  const int shape = Body(error, &ok);
  if (!ok) return false;
  const double origin[3] = {0, 0, 0};
  const int placement = Placement(storeyPlacement_, origin, nullptr, nullptr);
  // The Block's UserCode becomes the product's Tag, unset when empty.
  const std::string tag = BlockAttribute(document_, "UserCode");
  const int product =
      Add(class_.occurrence,
          {Id("product"), kUnset, String(ProductCode()), OptionalString(ProductName()),
           OptionalString(identity_.family), Ref(placement), shape > 0 ? Ref(shape) : kUnset,
           OptionalString(tag), Enum(class_.predefinedType)});
  Add("IFCRELCONTAINEDINSPATIALSTRUCTURE",
      {Id("storey content"), kUnset, kUnset, kUnset, List({Ref(product)}), Ref(storey_)});
  const int type = ProductType();
  Add("IFCRELDEFINESBYTYPE",
      {Id("type relation"), kUnset, kUnset, kUnset, List({Ref(product)}), Ref(type)});
  ProductSets(product);
  Ports(product, placement);
  return true;
}

}  // namespace

bool WriteIfc(const std::string& exportDocument, const IfcProductIdentity& identity,
              std::string* bytes, std::string* error) {
  // Clearing first leaves *bytes empty after any failure below.
  bytes->clear();
  ExportDocument document;
  if (!ReadExportDocument(exportDocument, &document, error)) return false;
  if (PropertyText(document.properties, "Name").empty()) {
    *error = "the export document names no product";
    return false;
  }
  // The seed holds the kind as its enum number, the family, the database and the raw document, one
  // per line. The same input therefore asks ids_ with the same seed, and a change to any of them
  // changes it.
  const std::string content = std::to_string(static_cast<int>(identity.kind)) + '\n' +
                              identity.family + '\n' + identity.database + '\n' + exportDocument;
  IfcFile file(document, identity, content);
  if (!file.Build(error)) return false;
  *bytes = file.Text();
  return true;
}

}  // namespace output
