// "Korrin model": the model files a 3D viewer opens, the preview, the view
// transform, the room-side models with their parameters, plain refusals,
// and the manual's example as real output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// The demo unit's class, product and family; with no output given, a run of these alone is
// refused, as RefusalsSayWhy checks.
const Strings kUnit = {"model", "--class", "AFA", "--product", "KORRIN 410 QC R",
                       "--family", "KORRIN 410 QC"};

// Counts the lines that begin with prefix: "v 1\nv 2\nf 1\n" with "v " gives 2.
int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) count += line.compare(0, prefix.size(), prefix) == 0;
  return count;
}

// The number after label in the output ("Geometry:  644 nodes, 216 vertices, ...").
int NumberBefore(const std::string& text, const std::string& word) {
  // For "644 nodes, 216 vertices" and "vertices", at is the blank before the word, start the blank
  // before 216, and the text between them is parsed; the number must stand between single blanks.
  const std::size_t at = text.find(" " + word);
  std::size_t start = text.rfind(' ', at - 1);
  return std::stoi(text.substr(start + 1, at - start - 1));
}

// The room-side products of the previews compiled with the demo models.
std::string RoomSideDatabase() {
  const std::string source = std::string(KORRIN_SOURCE_DIR);
  // The header comes first, then each qmd- file that DirectoryEntries returns, then the room-side
  // previews' products last.
  Strings files = {source + "/data/products/000-header.json"};
  for (const std::string& name : DirectoryEntries(source + "/data/products", "qmd-", ".json")) {
    files.push_back(source + "/data/products/" + name);
  }
  files.push_back(source + "/docs/previews/room-side-products.json");
  const std::string path = MakeTempDir("roomside") + "/room-side.qpd";
  std::string error;
  // A failed compile marks the test failed but the path is still returned, so later runs report
  // the missing database.
  EXPECT_TRUE(qpdc::CompileProductSources(files, path, &error)) << error;
  return path;
}

using ModelCommandTest = ProgramFixture;

TEST_F(ModelCommandTest, WritesObjAndStlThatHoldTheWholeModel) {
  const std::string dir = MakeTempDir("model");
  const ProcessResult obj = Run(With(kUnit, {"-o", dir + "/unit.obj"}));
  ASSERT_EQ(obj.exitCode, 0) << obj.errors;
  // The counts come from the summary the command prints, and the file must agree with them.
  const int vertices = NumberBefore(obj.output, "vertices");
  const int triangles = NumberBefore(obj.output, "triangles");
  const std::string text = ReadFile(dir + "/unit.obj");
  // In OBJ each vertex is a "v " line and each face an "f " line, one per triangle.
  EXPECT_EQ(CountLines(text, "v "), vertices);
  EXPECT_EQ(CountLines(text, "f "), triangles);
  EXPECT_EQ(CountLines(text, "# connection "), 4);
  EXPECT_NE(text.find("# connection 203 kind 2 at 1260 170 150 direction 1 0 0\n"),
            std::string::npos);

  // The --output= form and an upper-case .STL extension must both be taken.
  const ProcessResult stl = Run(With(kUnit, {"--output=" + dir + "/unit.STL"}));
  ASSERT_EQ(stl.exitCode, 0) << stl.errors;
  const std::string bytes = ReadFile(dir + "/unit.STL");
  ASSERT_GE(bytes.size(), 84u);
  uint32_t count = 0;
  // Binary STL has an 80-byte header, then a 4-byte triangle count read here in host order, then
  // 50 bytes per triangle: 100 triangles give 84 + 5000 = 5084 bytes.
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(static_cast<int>(count), triangles);
  EXPECT_EQ(bytes.size(), 84u + 50u * count);
}

TEST_F(ModelCommandTest, PreviewIsAPngPicture) {
  const std::string path = MakeTempDir("preview") + "/unit.png";
  const ProcessResult result = Run(With(kUnit, {"--preview", path}));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string png = ReadFile(path);
  // The signature, the IHDR chunk's length and type take bytes 0 to 15, and width and height fill
  // bytes 16 to 23, so at least 24 bytes must be present.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // IHDR: width and height, big-endian.
  const unsigned char* ihdr = reinterpret_cast<const unsigned char*>(png.data()) + 16;
  // Only the two low bytes of each four-byte size are read, which holds for sizes below 65536.
  EXPECT_EQ((ihdr[2] << 8) | ihdr[3], 900);
  EXPECT_EQ((ihdr[6] << 8) | ihdr[7], 640);
}

TEST_F(ModelCommandTest, TransformTurnsTheModel) {
  const std::string path = MakeTempDir("turned") + "/unit.obj";
  // The half turn about y, then the quarter turn: rows (0, 0, 1), (0, 1, 0),
  // (-1, 0, 0) take point 201 at (-60, 170, 150) to (150, 170, 60).
  const ProcessResult result = Run(With(kUnit, {"--transform", "y180,y-90", "-o", path}));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The printed connection list is checked; -o is given only because the command refuses a run
  // without an output.
  EXPECT_NE(result.output.find("  201  kind 1  size 160  at (150, 170, 60)  direction (0, 0, 1)\n"),
            std::string::npos)
      << result.output;
}

TEST_F(ModelCommandTest, RoomSideModelsFollowTheirParameters) {
  const std::string database = RoomSideDatabase();
  const std::string dir = MakeTempDir("roomside-out");
  const Strings part = {"model", "--database-file", database, "--class", "AXW",
                        "--product", "RDA75125", "-o", dir + "/part.obj"};
  // The product plugs P3: no point 203, until the parameters open it.
  ProcessResult result = Run(part);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("  202  kind 1  size 75"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("  203  "), std::string::npos) << result.output;
  // Parameters are separated by ';': P3=1 opens point 203, and CL=120 sets point 201 at z -120.
  result = Run(With(part, {"--params", "P3=1;CL=120"}));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("  203  kind 1  size 75"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("  201  kind 1  size 125  at (0, 0, -120)"), std::string::npos)
      << result.output;

  // Output lines beginning "  2" are the box's connection points, numbered from 201.
  result = Run({"model", "--database-file", database, "--class", "AXW", "--product",
                "RDK 18075/15", "-o", dir + "/box.stl"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(CountLines(result.output, "  2"), 16) << result.output;  // inlet and 15 outlets
}

TEST_F(ModelCommandTest, RefusalsSayWhy) {
  const std::string dir = MakeTempDir("refused");
  struct Case {
    Strings arguments;
    int exitCode;
    std::string message;
  };
  const std::string database = CompileMarkerDatabase("PLAIN 1");
  // Exit code 2 is expected for usage errors, 1 for a missing product or family, a model that
  // cannot be built, or a file that cannot be written.
  const Case cases[] = {
      {{"model", "--class", "AFA", "-o", dir + "/a.obj"}, 2, "--class and --product are required"},
      {With(kUnit, {}), 2, "-o FILE (or --preview FILE.png) is required"},
      {With(kUnit, {"-o", dir + "/a.dxf"}), 2, "must end in .obj, .stl or .glb"},
      {With(kUnit, {"-o", dir + "/a.obj", "--transform", "x45"}), 2,
       "--transform: unknown rotation 'x45'"},
      {With(kUnit, {"-o"}), 2, "option '--output' needs a value"},
      {With(kUnit, {"--params", "garbage", "-o", dir + "/a.obj"}), 2,
       "--params: 'garbage' is not NAME=VALUE"},
      {With(kUnit, {"--params", "D=250;=4", "-o", dir + "/a.obj"}), 2,
       "--params: '=4' is not NAME=VALUE"},
      {With(kUnit, {"--params", "D=wide", "-o", dir + "/a.obj"}), 2,
       "--params: the value of D, 'wide', is neither a number nor a single character"},
      {{"model", "--class", "AFA", "--product", "KORRIN 999", "-o", dir + "/a.obj"}, 1,
       "the database has no product (AFA):KORRIN 999"},
      {{"model", "--database-file", database, "--class", "AFA", "--product", "PLAIN 1 R",
        "--family", "PLAIN 1", "-o", dir + "/a.obj"},
       1, "the family (AFA):PLAIN 1 names no model (attribute 1525)"},
      {With(kUnit, {"--params", "D=0", "-o", dir + "/a.obj"}), 1,
       "the model of KORRIN 410 QC R cannot be built: line"},
      {With(kUnit, {"-o", dir + "/missing/a.obj"}), 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.message << "\n" << result.errors;
    // Each message need only appear within the error output.
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
  // A product or family the database does not have gets the plain reason
  // alone, not the library's report of the failed lookup before it.
  const struct {
    Strings arguments;
    std::string message;
  } lookups[] = {
      {{"model", "--class", "AFA", "--product", "NOPE", "-o", dir + "/a.obj"},
       "Korrin model: the database has no product (AFA):NOPE\n"},
      {With(kUnit, {"--family", "NOPE", "-o", dir + "/a.obj"}),
       "Korrin model: the database has no family (AFA):NOPE\n"},
  };
  for (const auto& lookup : lookups) {
    const ProcessResult result = Run(lookup.arguments);
    EXPECT_EQ(result.exitCode, 1);
    // Here the whole error output must equal the message, so any line printed before it fails.
    EXPECT_EQ(result.errors, lookup.message);
  }
  // The directory is checked only after every refused run above has written into it.
  EXPECT_TRUE(DirectoryEntries(dir).empty()) << "a refused run leaves no file behind";
}

// The manual shows what the command prints; the example is run as written
// in a fresh directory.
TEST_F(ModelCommandTest, ManualExampleIsRealOutput) {
  const std::string manual = ReadFile(std::string(KORRIN_SOURCE_DIR) + "/docs/command-line.md");
  const std::string command =
      "$ Korrin model --class AFA --product \"KORRIN 410 QC R\" -o unit.obj\n";
  // The command is matched with its trailing newline, so expected starts on the line after it and
  // ends before the closing fence.
  const std::size_t start = manual.find(command);
  ASSERT_NE(start, std::string::npos) << "the manual lost its model example";
  const std::size_t end = manual.find("```", start);
  const std::string expected = manual.substr(start + command.size(), end - start - command.size());

  const std::string dir = MakeTempDir("manual");
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  // The relative unit.obj then lands in the temporary directory, and the output names no absolute
  // path that would differ from the manual.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // The family is found from the product, as the example relies on.
  const ProcessResult result =
      Run({"model", "--class", "AFA", "--product", "KORRIN 410 QC R", "-o", "unit.obj"});
  // The old directory is restored before any assertion that could end the test early.
  EXPECT_EQ(chdir(previous), 0);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Compared exactly, with no path replacements.
  EXPECT_EQ(result.output, expected);
  EXPECT_TRUE(PathExists(dir + "/unit.obj"));
}

}  // namespace
}  // namespace korrin_test
