// The export of a selection to the CAD host's XML file: the writers shared
// by the four product kinds, the connection writer and the content writer
// of each kind. The four ExportToACAD operations of C_BLDll2 (slots 7 to 10)
// build the document with them; the file format is described in
// docs/export-format.md.
//
// Texts are the program's own bytes, written unchanged (the XML layer
// escapes markup characters). Every writer appends to an element of one
// xml::Document and throws xml::Exception only for a failure of the XML
// layer itself.
#ifndef KORRIN_DIALOGS_EXPORTTOACAD_H_
#define KORRIN_DIALOGS_EXPORTTOACAD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Bl/XmlDocument.h"
#include "korrin/SelectionRecords.h"

class C_BLDll2;
struct GeomList;

// Source name of the export's reports.
extern const char kExportSource[];

// The document being built and the library object whose text database and
// number converter the writers use.
struct ExportContext {
  C_BLDll2& library;
  xml::Document& document;
};

// Appends <prop id=.. info=.. units=..>text</prop> to parent; info and units
// are written only when not empty (null units counts as empty). A null id,
// text or info is reported ("Wrong parameters") and nothing is written.
void SetXData_Property(const ExportContext& context, xml::Element parent, const char* id,
                       const char* text, const char* info, const char* units);
// The property whose text is the three components of vector separated by
// one blank, each "%lf" when it has a fractional part, else "%.0lf".
void SetXData_Vector(const ExportContext& context, xml::Element parent, const char* id,
                     const double* vector, const char* info, const char* units);
// The property whose text is the first eight bands of an octave spectrum
// (63 Hz first), each "%.0lf", a missing band as 0. A null spectrum writes
// nothing.
void SetXData_Spectrum(const ExportContext& context, xml::Element parent, const char* id,
                       const float* spectrum, const char* info, const char* units);

// Standard Base64 (RFC 4648, "+/" alphabet, "=" padding, no line breaks) of
// length bytes at data into out, which must hold 4 * ceil(length / 3)
// characters. Writes no terminator. Returns the number of characters
// written.
std::size_t Base64Encode(char* out, const void* data, std::size_t length);
// The number of characters Base64Encode writes for length bytes.
inline std::size_t Base64Length(std::size_t length) { return (length + 2) / 3 * 4; }

// An octave-band spectrum as the records hold it: ten floats, 63 Hz first.
using Spectrum = std::array<float, 10>;

// What the connection writer is told about a product, in the kind order
// supply, extract, exhaust, outdoor for every four-element array.
struct ConnectionInputs {
  std::string modelParameters;  // the record's qmdParams
  bool airHandlingUnit = false;
  int systemIds[4] = {0, 0, 0, 0};
  int systemTypeIds[4] = {0, 0, 0, 0};
  double supplyFlow = 0.0;   // l/s
  double extractFlow = 0.0;  // l/s
  double pressures[4] = {0.0, 0.0, 0.0, 0.0};  // Pa
  // Copies of the spectra (ten bands each); none where the kind has none.
  std::optional<Spectrum> soundGeneration[4];
  std::optional<Spectrum> soundAttenuation[4];
};

// Appends one <Connection> per usable connection point of the product to
// block: kinds and sizes from the model parameters, positions (minus origin),
// directions and normals from the geometry's points 201 to 217.
void SetXData_Connections(const ExportContext& context, xml::Element block,
                          const GeomList& geometry, const double origin[3],
                          const ConnectionInputs& inputs);

// The Block attributes and prop elements of each product kind, block number
// n. 0; -1 for a null record (reported, nothing written). The text database
// is switched to English while the properties are written and switched
// back before the return.
int SetXData(const ExportContext& context, xml::Element block, const DlgVar* record, int n);
int SetXData(const ExportContext& context, xml::Element block,
             const AirTerminalDeviceDlgVar* record, int n);
int SetXData(const ExportContext& context, xml::Element block, const ConnectionPartDlgVar* record,
             int n);
int SetXData(const ExportContext& context, xml::Element block,
             const DistributionBoxDlgVar* record, int n);

// The connection writer's inputs of each product kind.
ConnectionInputs ExportConnectionInputs(const DlgVar& record);
ConnectionInputs ExportConnectionInputs(const AirTerminalDeviceDlgVar& record);
ConnectionInputs ExportConnectionInputs(const ConnectionPartDlgVar& record);
ConnectionInputs ExportConnectionInputs(const DistributionBoxDlgVar& record);

// A record's float or double truncated toward zero to an int; values beyond
// the int range give its nearest end, a value that is not a number gives 0.
int TruncatedToInt(double value);

#endif  // KORRIN_DIALOGS_EXPORTTOACAD_H_
