// Model geometry as files a 3D viewer opens: Wavefront OBJ (text) and
// binary STL, both in millimetres, binary glTF (metres, Y up, through the
// glTF writer of OutputLib), the shaded preview picture, and the
// replace-safe writing of any output file of the front-end.
#ifndef KORRIN_MAINUIWIN_MODELFILES_H_
#define KORRIN_MAINUIWIN_MODELFILES_H_

#include <string>

#include "ModelLib/GeometryLib.h"

// The OBJ text of the geometry: its vertices and triangles as one object
// named name, and its connection points as comment lines.
std::string ModelAsObj(const GeomList& geometry, const std::string& name);
// The binary STL bytes of the geometry's triangles (80-byte header with
// name, little-endian counts and floats).
std::string ModelAsStl(const GeomList& geometry, const std::string& name);

// The binary glTF bytes of the geometry of product (record class
// recordClass, model description describing it) in *bytes: its mesh and
// its connection points, as the glTF writer makes them of an export
// document. No dialog places the product, so the connections' flow
// direction is known only for the classes that name one kind of product
// (AFA units, ASD and AED air terminal devices). False with *error.
bool ModelAsGltf(const GeomList& geometry, const std::string& recordClass,
                 const std::string& product, const std::string& description, std::string* bytes,
                 std::string* error);

// Draws the geometry as a shaded isometric view with its connection points
// numbered and the caption into *png (a PNG picture). False with the reason
// in *error. The font stays loaded for the next picture: a caller that is
// done with drawing previews releases it (draw_release_fonts).
bool DrawPreview(const GeomList& geometry, const std::string& caption, std::string* png,
                 std::string* error);
// The same picture written to path (through WriteOutputFile), for a command
// that draws one: the font is released afterwards.
bool WritePreview(const GeomList& geometry, const std::string& caption, const std::string& path,
                  std::string* error);

// Writes bytes to path through ReplaceFileContent: a new temporary file
// beside it replaces the target only when complete, and a path that is not a
// regular file is refused and left as it was. False with the reason in
// *error ("cannot write PATH: ...").
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error);

#endif  // KORRIN_MAINUIWIN_MODELFILES_H_
