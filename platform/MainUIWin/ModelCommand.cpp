// "Korrin model": a product's 3D model as the library builds it (slot 6),
// turned by the view transform of slot 13, written as a Wavefront OBJ,
// binary STL or binary glTF file that any 3D viewer opens, and on request drawn as a
// shaded isometric preview with its connection points numbered.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/ModelFiles.h"
#include "MainUIWin/Quantities.h"
#include "MainUIWin/RecordScan.h"
#include "ModelLib/DrawLib.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PRegistryApp.h"

namespace {

// This prefix begins every message this command prints to stderr.
const char kCommand[] = "Korrin model";

const std::vector<FlagDescription>& ModelOptions() {
  static const std::vector<FlagDescription> options = {
      {"class", "CLASS", "record class of the product (AFA for air handling units)"},
      {"product", "KEY", "product key, e.g. \"KORRIN 410 QC R\""},
      {"family", "KEY", "family key (default: the family listing the product, or the product)"},
      {"params", "\"A=1;B=2\"", "model parameters that override the product's own"},
      {"transform", "FLAGS", "rotations, comma-separated: x180,x90,y180,y-90,z180,z-90"},
      {"output", "FILE",
       "the model file, .obj (Wavefront), .stl (binary STL) or .glb (glTF); also -o"},
      {"preview", "FILE.png", "draw a shaded isometric view into a PNG picture"},
      {"database-file", "PATH", "the product database (default: the one the settings name)"},
      {"help", nullptr, "show this help"},
  };
  return options;
}

void PrintHelp() {
  std::printf(
      "Usage: Korrin model --class CLASS --product KEY [--family KEY] [--params \"A=1;B=2\"]\n"
      "                    [--transform FLAGS] [--database-file PATH] -o FILE\n"
      "                    [--preview FILE.png]\n\n"
      "Writes a product's 3D model as a Wavefront OBJ or binary STL file (millimetres)\n"
      "or a binary glTF file (metres, Y up, connection points as named nodes)\n"
      "and lists its size and connection points.\n\n");
  PrintOptions(ModelOptions());
}

// The six rotation flags of the view transform, in their order.
const char* const kRotationNames[6] = {"x180", "x90", "y180", "y-90", "z180", "z-90"};

// All six flags are cleared first, then each comma-separated word sets the flag at its index in
// kRotationNames; that index is also the argument position passed to GetViewTransform. For
// example, "x90,z180" sets flags[1] and flags[4]. "none" is accepted but sets nothing, and a
// repeated word only sets the same flag again.
bool ParseTransform(const std::string& text, bool flags[6], std::string* error) {
  for (int i = 0; i < 6; ++i) flags[i] = false;
  std::size_t start = 0;
  // Empty text skips the loop, so no rotation is set and the result is true. Because start may
  // equal size, the piece after the last comma is read; in "x90," that piece is "" and is rejected
  // as unknown.
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    bool known = word == "none";
    for (int i = 0; i < 6; ++i) {
      if (word == kRotationNames[i]) {
        flags[i] = true;
        known = true;
      }
    }
    if (!known) {
      *error = "--transform: unknown rotation '" + word +
               "' (x180, x90, y180, y-90, z180, z-90 or none)";
      return false;
    }
    start = end + 1;
  }
  return true;
}

// --params: pieces NAME=VALUE separated by ';' (empty pieces are skipped),
// as the product's parameter text holds them. NAME is letters, digits and
// '_', not beginning with a digit; VALUE is a number or one character (its
// code). The library would skip a piece it cannot read without a word, so
// the model would silently keep the product's own value.
bool CheckModelParameters(const std::string& text, std::string* error) {
  // For example, "D=250;;TYP=L" is split into "D=250", "" (skipped) and "TYP=L", and "TYP=L"
  // passes because its value is one character long.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    // With no '=', substr takes the whole piece as the name, and the equals test below rejects it.
    const std::string name = piece.substr(0, equals);
    // The name must be non-empty and must not start with a digit; the loop then requires every
    // character to be a letter, a digit or '_'.
    bool named = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name) named = named && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (equals == std::string::npos || !named) {
      *error = "--params: '" + piece + "' is not NAME=VALUE (e.g. \"D=250;TYP=L\")";
      return false;
    }
    const std::string value = piece.substr(equals + 1);
    double number = 0;
    std::string problem;
    // Any one-character value is accepted, a digit included; only longer values must read as a
    // plain number.
    if (value.size() != 1 && !ReadPlainNumber(value, &number, &problem)) {
      *error = "--params: the value of " + name + ", '" + value +
               "', is neither a number nor a single character";
      return false;
    }
  }
  return true;
}

enum class OutputKind { kNone, kObj, kStl, kGltf };

// The extension is compared in lower case, so "M.OBJ" is kObj; a path with no extension or another
// one gives kNone.
OutputKind KindOfOutput(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  std::string lower;
  for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == ".obj") return OutputKind::kObj;
  if (lower == ".stl") return OutputKind::kStl;
  if (lower == ".glb") return OutputKind::kGltf;
  return OutputKind::kNone;
}

// Paths are resolved before the library makes its program directory the
// current one.
std::string Absolute(const std::string& path) {
  // An empty path stays empty, so a later test can still tell that the option was not given.
  if (path.empty()) return path;
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).string();
}

std::string SettingsDatabasePath() {
  // The unique_ptr deletes the object Get returns when the function ends.
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  std::string value;
  // If the key cannot be selected, nothing is read and the result is empty.
  if (registry && registry->SelectKey("Software\\Korrin\\Korrin\\General\\Settings") == 0) {
    registry->ReadText("ZK_DB_Local_Name", value, 0);
  }
  return value;
}

std::string ReadTextAttribute(int16_t database, const std::string& recordClass,
                              const std::string& key, int number) {
  // The buffer is zeroed and the read is limited to one byte less than its size, so the text
  // always ends with a terminator; a count of zero gives "".
  char buffer[1025];
  std::memset(buffer, 0, sizeof(buffer));
  int16_t count = 0;
  pdb_read_attribute(database, recordClass.c_str(), key.c_str(), number, &count, buffer,
                     sizeof(buffer) - 1);
  return count > 0 ? std::string(buffer) : std::string();
}

// The family of the class that lists product among its members; the
// product itself when none does (a room-side product is its own family).
std::string FamilyOf(int16_t database, const std::string& recordClass,
                     const std::string& product) {
  // family starts as the product. Once a record of the class that lists the product has set it to
  // another key, the family == product test stops later records from changing it.
  std::string family = product;
  ForEachRecord(database, [&](PdbRecord* record) {
    // Each buffer is one byte larger than the longest value, leaving room for the terminator.
    char keyClass[kPdbMaxClassLength + 1] = {0};
    char key[kPdbMaxKeyLength + 1] = {0};
    pdb_get_record_id(database, record, keyClass, sizeof(keyClass), key, sizeof(key));
    std::vector<std::string> members;
    if (recordClass == keyClass && family == product &&
        pdb_get_family_members(database, keyClass, key, &members) > 0 &&
        std::find(members.begin(), members.end(), product) != members.end()) {
      family = key;
    }
  });
  return family;
}

// Why the library would find no model for the product, in plain words: no
// such product or family, a family naming no model, or a model record that
// is not there. "" when it would find one. Asked before the library is, whose
// own report of a failed lookup speaks of attributes and records.
std::string ModelLookupProblem(int16_t database, const std::string& recordClass,
                               const std::string& product, const std::string& family) {
  // The checks follow the library's own lookup path: product, family, the family's model name,
  // then the model record. The first step that fails is the one reported.
  if (pdb_find_record(database, recordClass.c_str(), product.c_str(), 0) == nullptr) {
    return "the database has no product (" + recordClass + "):" + product;
  }
  if (pdb_find_record(database, recordClass.c_str(), family.c_str(), 0) == nullptr) {
    return "the database has no family (" + recordClass + "):" + family;
  }
  // AID_QMODELID is the attribute through which a family names its model record in CID_XQMODEL.
  const std::string name = ReadTextAttribute(database, recordClass, family, AID_QMODELID);
  if (name.empty()) {
    return "the family (" + recordClass + "):" + family + " names no model (attribute 1525)";
  }
  if (pdb_find_record(database, CID_XQMODEL, name.c_str(), 0) == nullptr) {
    return "the model " + name + " of family " + family + " is not in the database";
  }
  return "";
}

// Says in plain words why the library gave no model for a model record
// that is there.
void ExplainMissingModel(int16_t database, const std::string& recordClass,
                         const std::string& family) {
  const std::string name = ReadTextAttribute(database, recordClass, family, AID_QMODELID);
  PdbRecord* record = pdb_find_record(database, CID_XQMODEL, name.c_str(), 0);
  int32_t size = record != nullptr ? pdb_get_model_size(database, record) : 0;
  void* data = record != nullptr ? qbgetahm(database, record, &size) : nullptr;
  std::string reason;
  // There are three cases: no data at all, data that fails model_check, and data that passes the
  // check even though the library still built nothing.
  if (data == nullptr) {
    reason = "it holds no model data";
  } else if (!model_check(data, size, &reason)) {
    reason = "its text is not valid: " + reason;
  } else {
    reason = "it cannot be read";
  }
  // pdb_free_model runs in every branch, including when data is null.
  pdb_free_model(data);
  std::fprintf(stderr, "%s: the model %s cannot be built: %s\n", kCommand, name.c_str(),
               reason.c_str());
}

// The size and connection points of the geometry.
void PrintSummary(const GeomList& geometry) {
  // The bounds start at ±1e300, so the first vertex sets both; the size is printed only when at
  // least one vertex was seen.
  double low[3] = {1e300, 1e300, 1e300};
  double high[3] = {-1e300, -1e300, -1e300};
  int vertices = 0;
  int triangles = 0;
  for (int32_t i = 0; i < geometry.count; ++i) {
    const GeomNode& node = geometry.nodes[i];
    // Triangles are counted before the vertex filter below, and only vertex nodes contribute to
    // the bounds.
    if (node.kind == kGeomTriangle) ++triangles;
    if (node.kind != kGeomVertex) continue;
    ++vertices;
    double v[3];
    geom_node_get_vector(&node, v);
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], v[k]);
      high[k] = std::max(high[k], v[k]);
    }
  }
  std::printf("Geometry:  %d nodes, %d vertices, %d triangles\n", geometry.count, vertices,
              triangles);
  if (vertices > 0) {
    std::printf("Size:      %g x %g x %g mm (x %g to %g, y %g to %g, z %g to %g)\n",
                high[0] - low[0], high[1] - low[1], high[2] - low[2], low[0], high[0], low[1],
                high[1], low[2], high[2]);
  }
  std::printf("Connection points:\n");
  // Connection numbers 201 to 217 are probed; a non-zero return means that number is absent, and
  // it is skipped without output.
  for (int number = 201; number <= 217; ++number) {
    double p[3], d[3], n[3], size = 0.0;
    int16_t kind = 0;
    if (geom_find_connection(&geometry, number, p, d, n, &kind, &size, nullptr, nullptr) != 0) {
      continue;
    }
    std::printf("  %d  kind %d  size %g  at (%g, %g, %g)  direction (%g, %g, %g)\n", number,
                kind, size, p[0], p[1], p[2], d[0] + 0.0, d[1] + 0.0, d[2] + 0.0);
  }
}

}  // namespace

int RunModelCommand(const std::vector<std::string>& arguments) {
  // "-o" becomes "--output" before parsing, because the option table holds only long names.
  std::vector<std::string> spelled = arguments;
  for (std::string& argument : spelled) {
    if (argument == "-o") argument = "--output";
  }
  Arguments args;
  if (!args.Parse(spelled, ModelOptions())) {
    std::fprintf(stderr, "%s: %s (see 'Korrin model --help')\n", kCommand, args.error().c_str());
    return kExitUsage;
  }
  if (args.Has("help")) {
    PrintHelp();
    return kExitOk;
  }
  const std::string recordClass = args.Value("class");
  const std::string product = args.Value("product");
  std::string family = args.Value("family");
  const std::string output = args.Value("output");
  const std::string preview = args.Value("preview");
  std::string problem;
  bool flags[6];
  // A --family given with an empty value counts as missing, just like an absent --class or
  // --product.
  if (recordClass.empty() || product.empty() || (args.Has("family") && family.empty())) {
    problem = "--class and --product are required";
  } else if (output.empty() && preview.empty()) {
    problem = "-o FILE (or --preview FILE.png) is required";
  } else if (!output.empty() && KindOfOutput(output) == OutputKind::kNone) {
    problem = "-o: '" + output + "' must end in .obj, .stl or .glb";
  } else if (ParseTransform(args.Value("transform"), flags, &problem)) {
    // The result is not tested here; a failure shows up as a non-empty problem.
    CheckModelParameters(args.Value("params"), &problem);
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s (see 'Korrin model --help')\n", kCommand, problem.c_str());
    return kExitUsage;
  }
  const std::string outputPath = Absolute(output);
  const std::string previewPath = Absolute(preview);
  std::string databasePath = Absolute(args.Value("database-file"));

  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  // Without --database-file, the path comes from the settings store and is not made absolute.
  if (databasePath.empty()) databasePath = SettingsDatabasePath();
  const std::string messageFile = ProgramDirectory() + "/Orvoqpd.ddq";
  // A negative handle means the database could not be opened; from here on, every exit closes it.
  const int16_t database = pdb_open_database(messageFile.c_str(), databasePath.c_str(), 0);
  if (database < 0) {
    std::fprintf(stderr, "%s: the product database %s cannot be opened\n", kCommand,
                 databasePath.c_str());
    return kExitFailure;
  }

  // The family is looked up only when --family was not given.
  if (family.empty()) family = FamilyOf(database, recordClass, product);
  const std::string lookupProblem = ModelLookupProblem(database, recordClass, product, family);
  if (!lookupProblem.empty()) {
    std::fprintf(stderr, "%s: %s\n", kCommand, lookupProblem.c_str());
    pdb_close_database(database);
    return kExitFailure;
  }
  const std::string params = args.Value("params");
  QModel* model = static_cast<QModel*>(library->GetQModel(
      database, product.c_str(), family.c_str(), recordClass.c_str(),
      args.Has("params") ? params.c_str() : nullptr, nullptr));
  if (model == nullptr) {
    ExplainMissingModel(database, recordClass, family);
    pdb_close_database(database);
    return kExitFailure;
  }
  GeomList geometry;
  geom_list_init(&geometry);
  // A negative result means the build failed, and model_get_error gives the reason.
  const int built = model_get_geometry(model, &geometry);
  int result = kExitOk;
  if (built < 0) {
    std::fprintf(stderr, "%s: the model of %s cannot be built: %s\n", kCommand, product.c_str(),
                 model_get_error(model));
    result = kExitFailure;
  } else {
    double matrix[16];
    // The flags are passed in kRotationNames order, so they match the argument order of
    // GetViewTransform.
    library->GetViewTransform(matrix, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    geom_list_transform(&geometry, matrix);
    const std::string modelName = ReadTextAttribute(database, recordClass, family, AID_QMODELID);
    std::printf("Model %s of (%s):%s, family %s\n", modelName.c_str(), recordClass.c_str(),
                product.c_str(), family.c_str());
    PrintSummary(geometry);
    std::string error;
    if (!outputPath.empty()) {
      const OutputKind kind = KindOfOutput(outputPath);
      std::string bytes;
      // form starts as the OBJ label and is replaced for the other two kinds. kNone was rejected
      // earlier, so the final else branch is always glTF.
      const char* form = "Wavefront OBJ";
      bool made = true;
      if (kind == OutputKind::kObj) {
        bytes = ModelAsObj(geometry, product);
      } else if (kind == OutputKind::kStl) {
        bytes = ModelAsStl(geometry, product);
        form = "binary STL";
      } else {
        made = ModelAsGltf(geometry, recordClass, product, modelName, &bytes, &error);
        form = "binary glTF";
      }
      // Either ModelAsGltf or WriteOutputFile fills error on failure; it is printed once at the
      // end.
      if (made && WriteOutputFile(outputPath, bytes, &error)) {
        std::printf("Wrote %s (%s)\n", output.c_str(), form);
      } else {
        result = kExitFailure;
      }
    }
    // The preview is drawn only when the model file was written or was not asked for.
    if (result == kExitOk && !previewPath.empty()) {
      if (WritePreview(geometry, "(" + recordClass + "):" + product, previewPath, &error)) {
        std::printf("Wrote %s (preview)\n", preview.c_str());
      } else {
        result = kExitFailure;
      }
    }
    // One message covers a failure of either file, using whichever error text was set last.
    if (result != kExitOk) std::fprintf(stderr, "%s: %s\n", kCommand, error.c_str());
  }
  // The geometry, the model and the database are released in every outcome once the model exists.
  geom_list_free(&geometry);
  model_free(model);
  pdb_close_database(database);
  return result;
}
