// The writers that every product kind's export content uses: one property,
// a vector property and a spectrum property.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"
#include "Dialogs/ExportToACAD.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/Strings.h"

const char kExportSource[] = "Dialogs\\ExportToACAD";

namespace {

bool IsEmpty(const char* text) { return text == nullptr || text[0] == 0; }

// One component of a vector text: six decimals when it has a fractional
// part, none otherwise.
std::string VectorComponent(double value) {
  char text[512];
  std::snprintf(text, sizeof(text), value != std::trunc(value) ? "%lf" : "%.0lf", value);
  return text;
}

// A band that holds the no-value mark: a float band set to NULLDOUBLE holds
// that value's float conversion.
bool MissingBand(float value) {
  return static_cast<double>(value) == NULLDOUBLE || value == static_cast<float>(NULLDOUBLE);
}

}  // namespace

int TruncatedToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

void SetXData_Property(const ExportContext& context, xml::Element parent, const char* id,
                       const char* text, const char* info, const char* units) {
  if (id == nullptr || text == nullptr || info == nullptr) {
    KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", "id==NULL||text==NULL||info==NULL",
                                            "Wrong parameters"),
                 kExportSource, "SetXData_Property");
    return;
  }
  xml::Element prop = context.document.CreateElement("prop");
  prop.SetText(text);
  prop.SetAttribute("id", id);
  if (!IsEmpty(info)) prop.SetAttribute("info", info);
  if (!IsEmpty(units)) prop.SetAttribute("units", units);
  parent.LinkEndChild(prop);
}

void SetXData_Vector(const ExportContext& context, xml::Element parent, const char* id,
                     const double* vector, const char* info, const char* units) {
  const std::string text = VectorComponent(vector[0]) + " " + VectorComponent(vector[1]) + " " +
                           VectorComponent(vector[2]);
  SetXData_Property(context, parent, id, text.c_str(), info, units);
}

void SetXData_Spectrum(const ExportContext& context, xml::Element parent, const char* id,
                       const float* spectrum, const char* info, const char* units) {
  if (spectrum == nullptr) return;
  double bands[8];
  for (int i = 0; i < 8; ++i) bands[i] = MissingBand(spectrum[i]) ? 0.0 : spectrum[i];
  char text[8 * 512];
  std::snprintf(text, sizeof(text), "%.0lf %.0lf %.0lf %.0lf %.0lf %.0lf %.0lf %.0lf", bands[0],
                bands[1], bands[2], bands[3], bands[4], bands[5], bands[6], bands[7]);
  SetXData_Property(context, parent, id, text, info, units);
}
