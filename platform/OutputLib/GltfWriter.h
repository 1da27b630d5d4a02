// The glTF file of a selected product: binary glTF 2.0 (.glb) for web pages
// and 3D viewers, made from the export document the library writes for the
// CAD host (slots 7 to 10), so that it shows the same geometry and duct
// connections as the export and the IFC file. Layout: docs/model-format.md.
//
// The file is in metres with Y up, as glTF requires: a point (x, y, z) of the
// export (millimetres, Z up) is (x, z, -y) / 1000 in the file. It holds one
// mesh (POSITION, NORMAL, indices; flat faces), one node for the product
// carrying the mesh, and below it one node per connection named "P<n>" (n
// the point's number less 200), placed at the point with its local +Z axis
// along the connection's direction and its local +X along the connection's
// normal.
//
// Document in, bytes out: nothing here touches a file, and the same document
// always gives the same bytes.
#ifndef KORRIN_OUTPUTLIB_GLTFWRITER_H_
#define KORRIN_OUTPUTLIB_GLTFWRITER_H_

#include <string>

#include "OutputLib/ExportDocument.h"
#include "OutputLib/IfcWriter.h"

namespace output {

// Writes the glTF file of the product in exportDocument (the text of an
// export file, docs/export-format.md) into *bytes; kind says how air passes
// the product's connections. False with *error when the document holds no
// product or is malformed; *bytes is then empty.
bool WriteGltf(const std::string& exportDocument, IfcProductKind kind, std::string* bytes,
               std::string* error);

// The same for a document already read (a model without a dialog record is
// given as a document of its own geometry and connections). A null kind is
// a product no dialog has placed: each connection's side is its system
// word, and its flow direction is "unknown".
bool WriteGltfDocument(const ExportDocument& document, const IfcProductKind* kind,
                       std::string* bytes, std::string* error);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_GLTFWRITER_H_
