// The export document of the CAD host (docs/export-format.md) read back into
// plain values, so that every other output of a selection is made from the
// same properties, connections and geometry the CAD host gets.
//
// Only the document's first Block is read: the library's four exports write
// exactly one. Numbers are read without regard to the process's locale.
#ifndef KORRIN_OUTPUTLIB_EXPORTDOCUMENT_H_
#define KORRIN_OUTPUTLIB_EXPORTDOCUMENT_H_

#include <map>
#include <string>
#include <vector>

namespace output {

// A prop element: its text and its info and units attributes ("" when absent).
struct ExportProperty {
  std::string text;
  std::string info;
  std::string units;
};

// One Connection element.
struct ExportConnection {
  std::string id;                   // "Connection1", ...
  std::string system;               // "supply", "extract", "exhaust" or "outdoor"
  int systemId = 0;                 // zk_system
  int systemType = 0;               // zk_system_type
  double dimension[3] = {0, 0, 0};  // diameter, 0, 0 or width, height, 0 (mm)
  double position[3] = {0, 0, 0};   // mm, block coordinates
  double direction[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  std::map<std::string, ExportProperty> properties;  // every prop by id
};

// One DuctworkSystem element.
struct ExportSystem {
  int id = 0;
  std::string name;
  int typeId = 0;  // 0 supply, 1 extract, 2 exhaust, 3 outdoor, others as the project has them
};

// The document's content.
struct ExportDocument {
  std::vector<ExportSystem> systems;
  std::map<std::string, std::string> blockAttributes;
  std::map<std::string, ExportProperty> properties;  // the Block's own props by id
  std::vector<ExportConnection> connections;         // in document order
  int nodeCount = 0;                                 // gm_model nNodes
  std::string nodes;                                 // 28 x nodeCount bytes
};

// Reads text, an export document as the library writes it. False with
// *error saying what is missing or malformed (no Block, a connection vector
// that is not three numbers, geometry that does not decode to its node
// count).
bool ReadExportDocument(const std::string& text, ExportDocument* document, std::string* error);

// The product's code (the Block's Name prop; "" when there is none) and the
// name the dialog shows beside it: the description, or for an air terminal
// device its product line (the description's info), else the code.
std::string ProductCodeOf(const ExportDocument& document);
std::string ProductNameOf(const ExportDocument& document);

// The three numbers of a vector text ("-60 247.500000 227.500000"); false
// unless the text is exactly three numbers separated by blanks.
bool ParseVector(const std::string& text, double out[3]);

// The numbers of a text of numbers separated by blanks (octave bands);
// false when a word is not a number.
bool ParseNumbers(const std::string& text, std::vector<double>* out);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_EXPORTDOCUMENT_H_
