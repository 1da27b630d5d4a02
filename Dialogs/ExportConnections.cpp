// The duct connections of an exported product: one <Connection> element per
// usable connection point, its kind and size from the model parameters, its
// place and orientation from the model geometry, and for an air handling
// unit the flow and pressure window within which the CAD side sizes the
// duct.
#include <cstdio>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Dialogs/ExportToACAD.h"
#include "ModelLib/GeometryLib.h"
#include "UtilityLib/TextAPI.h"

namespace {

// Connection kinds: 1 supply, 2 extract, 3 exhaust, 4 outdoor.
const int kSupply = 1;
const int kExtract = 2;
const int kOutdoor = 4;
const char* const kSystemNames[] = {"supply", "extract", "exhaust", "outdoor"};
const char* const kSoundInfos[] = {"To supply duct", "To extract duct", "To exhaust duct",
                                   "To outdoor duct"};
// Connection points P1 to P17 are geometry points 201 to 217.
const int kPointCount = 17;
const int kFirstPointNumber = 201;
// Units of the sound and dimension properties in the text database.
const int kTextSoundUnits = 8011;
const int kTextDimensionUnits = 8017;

std::string Text(int handle, int number) {
  const char* text = TextAPI_Str(handle, number);
  return text == nullptr ? std::string() : std::string(text);
}

std::string Fixed2(double value) {
  char text[512];
  std::snprintf(text, sizeof(text), "%.2f", value);
  return text;
}

// A usable connection point found by the enumeration.
struct Point {
  int index;  // 0 for P1
  int kind;
  int diameter;
  int height;
  double position[3];
  double direction[3];
  double normal[3];
};

// Calls visit(point) for every usable connection point, in point order,
// following the rules of the model parameters: for an air handling unit
// the kind of each point from Pn (5 counts as 1, 6 as 2, 0 passes the point
// over, a missing Pn or a kind outside 1 to 4 ends the enumeration); the
// size from D1, D, or B and H (no size ends it); a point missing in the
// geometry is passed over.
template <class Visit>
void EnumeratePoints(C_BLDll2& library, const GeomList& geometry, const ConnectionInputs& inputs,
                     Visit visit) {
  C_BLDll& slots = library;  // the integer lookup is slot 18, taken through the interface
  const char* parameters = inputs.modelParameters.c_str();
  int kind = kSupply;
  for (int i = 0; i < kPointCount; ++i) {
    const std::string name = "P" + std::to_string(i + 1);
    if (inputs.airHandlingUnit) {
      int16_t value = 0;
      if (!library.GetQModelShortParam(parameters, name.c_str(), &value)) return;
      kind = value;
    }
    if (kind == 5) kind = kSupply;
    if (kind == 6) kind = kExtract;
    if (inputs.airHandlingUnit && kind == 0) continue;
    if (kind < 0 || kind > kOutdoor) return;

    int diameter = 0;
    int height = 0;
    if (i > 0) {
      slots.GetQModelIntParam(parameters, "D1", &diameter);
      // The room-side products' 75 mm outlets take 63 mm ducts.
      if (!inputs.airHandlingUnit && diameter == 75) diameter = 63;
    }
    if (diameter == 0 && !slots.GetQModelIntParam(parameters, "D", &diameter)) {
      slots.GetQModelIntParam(parameters, "B", &diameter);
      slots.GetQModelIntParam(parameters, "H", &height);
    }
    if (diameter == 0 && height == 0) return;

    Point point{i, kind, diameter, height, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int16_t kindCopy = static_cast<int16_t>(kind);
    double unused[3] = {0.0, 0.0, 0.0};
    if (geom_find_connection(&geometry, kFirstPointNumber + i, point.position, point.direction,
                             point.normal, &kindCopy, &unused[0], &unused[1], &unused[2]) != 0) {
      continue;
    }
    visit(point);
  }
}

// The five sizing properties of an air handling unit connection.
void WriteSizingWindow(const ExportContext& context, xml::Element connection, const Point& point,
                       const ConnectionInputs& inputs, const int counts[4]) {
  const int k = point.kind - 1;
  const bool supplySide = point.kind == kSupply || point.kind == kOutdoor;
  const double flow = supplySide ? inputs.supplyFlow : inputs.extractFlow;
  const double pressure = inputs.pressures[k];
  double upperFlow = flow + 10.0;
  double lowerFlow = flow - 10.0;
  if (counts[k] >= 2) {
    upperFlow /= counts[k];
    lowerFlow /= counts[k];
  }
  double upperPressure = pressure + 10.0;
  double lowerPressure = pressure - 10.0;
  double givenPressure = pressure;
  if (upperFlow < 0) upperFlow = 0;
  if (lowerFlow < 0) lowerFlow = 0;
  if (upperPressure < 0) upperPressure = 0;
  if (lowerPressure < 0) lowerPressure = 0;
  if (givenPressure < 10) givenPressure = 10;
  // The CAD side reads extract and outdoor pressures as suction.
  const double sign = point.kind == kExtract || point.kind == kOutdoor ? -1.0 : 1.0;

  const std::string texts[] = {
      Fixed2(upperFlow),
      Fixed2(lowerFlow),
      sign > 0 ? Fixed2(upperPressure) : std::string(),
      sign > 0 ? Fixed2(lowerPressure) : std::string(),
      Fixed2(givenPressure * sign),
  };
  const char* const ids[] = {"Qv_SizingFlow_Limit_Upper_ls", "Qv_SizingFlow_Limit_Lower_ls",
                             "dp_SizingFlow_Limit_Upper_Pa", "dp_SizingFlow_Limit_Lower_Pa",
                             "dp_GivenPressure_Pa"};
  for (int p = 0; p < 5; ++p) SetXData_Property(context, connection, ids[p], texts[p].c_str(), "", "");
}

}  // namespace

void SetXData_Connections(const ExportContext& context, xml::Element block,
                          const GeomList& geometry, const double origin[3],
                          const ConnectionInputs& inputs) {
  C_BLDll2& library = context.library;
  // Pass 1 counts the points of each kind: an air handling unit's flow
  // window is shared among the points of one kind.
  int counts[4] = {0, 0, 0, 0};
  EnumeratePoints(library, geometry, inputs, [&](const Point& point) { ++counts[point.kind - 1]; });

  const std::string dimensionUnits = Text(library.TextHandle, kTextDimensionUnits);
  const std::string soundUnits = Text(library.TextHandle, kTextSoundUnits);
  int number = 0;
  EnumeratePoints(library, geometry, inputs, [&](const Point& point) {
    const int k = point.kind - 1;
    xml::Element connection = context.document.CreateElement("Connection");
    connection.SetAttribute("id", "Connection" + library.Converter.NumberToText(++number, -3));
    connection.SetAttribute("type", "duct");
    connection.SetAttribute("zk_system", inputs.systemIds[k]);
    connection.SetAttribute("zk_system_type", inputs.systemTypeIds[k]);
    connection.SetAttribute("system", kSystemNames[k]);

    const double dimension[3] = {static_cast<double>(point.diameter),
                                 static_cast<double>(point.height), 0.0};
    SetXData_Vector(context, connection, "Dimension", dimension, "Dimensions",
                    dimensionUnits.c_str());
    const double position[3] = {point.position[0] - origin[0], point.position[1] - origin[1],
                                point.position[2] - origin[2]};
    SetXData_Vector(context, connection, "Position", position, "", "");
    SetXData_Vector(context, connection, "Direction", point.direction, "", "");
    SetXData_Vector(context, connection, "Normal", point.normal, "", "");

    if (inputs.airHandlingUnit) WriteSizingWindow(context, connection, point, inputs, counts);
    // A room-side product's first point is where the air arrives; the
    // sound it passes on leaves through the others.
    if (inputs.airHandlingUnit || point.index > 0) {
      const auto& generation = inputs.soundGeneration[k];
      const auto& attenuation = inputs.soundAttenuation[k];
      SetXData_Spectrum(context, connection, "SoundGeneration",
                        generation ? generation->data() : nullptr, kSoundInfos[k],
                        soundUnits.c_str());
      SetXData_Spectrum(context, connection, "SoundAttenuation",
                        attenuation ? attenuation->data() : nullptr, kSoundInfos[k],
                        soundUnits.c_str());
    }
    block.LinkEndChild(connection);
  });
}
