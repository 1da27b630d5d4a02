// "--export FILE" of Korrin ahu, atd, cp and box: the selected product's
// export file written where the user asked and the place named; nothing
// written without a selected product or for a bad file name; a file that
// cannot be written reported as a failure, with an earlier file of that name
// left as it was. "--ifc FILE" of the same commands: the selected product as
// an IFC4 file that two readers from other hands accept and find at one with
// the export file of the same run, the same bytes for the same selection, and
// nothing written without a selected product or to a target that is not a
// regular file or cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/Process.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

const Strings kUnit = {"ahu", "--supply-flow", "150", "--extract-flow", "140", "--unit",
                       "KORRIN 415 QV"};

using ExportCommandTest = ProgramFixture;

TEST_F(ExportCommandTest, WritesTheSelectedProductAndSaysWhere) {
  const std::string dir = MakeTempDir("export-command");
  const struct {
    Strings arguments;
    std::string product;
  } cases[] = {{kUnit, "KORRIN 415 QV R"},
               {{"atd", "--type", "supply", "--supply-flow", "40"}, "LUMA-D"},
               {{"cp", "--type", "RDA75125"}, "RDA75125"},
               {{"box", "--type", "RDK 16075/10"}, "RDK 16075/10"}};
  for (const auto& c : cases) {
    const std::string file = dir + "/" + c.arguments[0] + ".xml";
    const ProcessResult run = Run(With(c.arguments, {"--export", file}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.product + " exported to " + file), std::string::npos) << run.errors;
    const std::string text = ReadFile(file);
    EXPECT_EQ(text.rfind("<Korrin>\n", 0), 0u);
    EXPECT_NE(text.find("<prop id=\"Name\" info=\""), std::string::npos);
    EXPECT_NE(text.find(">" + c.product + "</prop>"), std::string::npos);
    EXPECT_NE(text.find("<gm_model nNodes=\""), std::string::npos);
  }
}

TEST_F(ExportCommandTest, WithoutASelectedUnitNothingIsWritten) {
  const std::string file = MakeTempDir("export-command") + "/unit.xml";
  WriteFile(file, "earlier");
  // No unit type chosen: the list offers families, none of them selected.
  const ProcessResult run = Run({"ahu", "--supply-flow", "150", "--export", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("no product is selected for these inputs, so no export file was "
                            "written"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile(file), "earlier");
}

TEST_F(ExportCommandTest, BadFileNamesAreUsageErrorsAndAFailedSaveKeepsTheEarlierFile) {
  const std::string dir = MakeTempDir("export-command");
  for (const std::string& name : {std::string(""), dir, dir + "/"}) {
    const ProcessResult run = Run(With(kUnit, {"--export", name}));
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_NE(run.errors.find("--export: '" + name + "' is not a file name"), std::string::npos)
        << run.errors;
  }
  const std::string missing = dir + "/no such directory/unit.xml";
  ProcessResult run = Run(With(kUnit, {"--export", missing}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("the export file " + missing + " could not be written"),
            std::string::npos)
      << run.errors;
  // A pipe (or a device) keeps its place: the file is not put there.
  const std::string pipe = dir + "/pipe.xml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  run = Run(With(kUnit, {"--export", pipe}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("the export file " + pipe + " could not be written"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
  EXPECT_EQ(DirectoryEntries(dir), Strings{"pipe.xml"});
}

const std::string kChecks = std::string(KORRIN_SOURCE_DIR) + "/tests/output/";

using IfcCommandTest = ProgramFixture;

TEST_F(IfcCommandTest, EveryKindIsAnIfcFileAtOneWithItsExportFile) {
  const std::string dir = MakeTempDir("ifc-command");
  const struct {
    Strings arguments;
    std::string product;
    std::string entity;
  } cases[] = {{kUnit, "KORRIN 415 QV R", "=IFCUNITARYEQUIPMENT("},
               {{"atd", "--type", "supply", "--supply-flow", "40"}, "LUMA-D", "=IFCAIRTERMINAL("},
               {{"cp", "--type", "RDA75125"}, "RDA75125", "=IFCDUCTFITTING("},
               {{"box", "--type", "RDK 16075/10"}, "RDK 16075/10", "=IFCDUCTFITTING("}};
  for (const auto& c : cases) {
    const std::string base = dir + "/" + c.arguments[0];
    const ProcessResult run =
        Run(With(c.arguments, {"--export", base + ".xml", "--ifc", base + ".ifc"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.product + " written as IFC to " + base + ".ifc"),
              std::string::npos)
        << run.errors;
    const std::string ifc = ReadFile(base + ".ifc");
    EXPECT_NE(ifc.find(c.entity + "'"), std::string::npos) << c.arguments[0];
    EXPECT_NE(ifc.find(",'" + c.product + "',"), std::string::npos) << c.arguments[0];
    // Both readers check the file against the export file of the run.
    const ProcessResult own =
        RunProcess(KORRIN_PYTHON3_PROGRAM, {kChecks + "ifc_check.py", base + ".ifc", base + ".xml"}, {});
    EXPECT_EQ(own.exitCode, 0) << own.errors;
    const ProcessResult webIfc =
        RunProcess(KORRIN_NODE_PROGRAM, {kChecks + "webifc_check.js", base + ".ifc", base + ".xml"}, {});
    EXPECT_EQ(webIfc.exitCode, 0) << webIfc.errors;
    // The same selection again gives the same file.
    ASSERT_EQ(Run(With(c.arguments, {"--ifc", base + "-again.ifc"})).exitCode, 0);
    EXPECT_EQ(ReadFile(base + "-again.ifc"), ifc) << c.arguments[0];
  }
  // The export document was made in a private temporary file and removed.
  EXPECT_EQ(DirectoryEntries(std::getenv("TMPDIR"), "korrin-export-", ""), Strings{});
}

TEST_F(IfcCommandTest, NothingIsWrittenWithoutAProductOrToABadTarget) {
  const std::string dir = MakeTempDir("ifc-command");
  const std::string earlier = dir + "/earlier.ifc";
  const std::string pipe = dir + "/pipe.ifc";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string missing = dir + "/no such directory/unit.ifc";
  const struct {
    Strings arguments;
    std::string message;
  } cases[] = {
      // No unit type chosen: the list offers families, none of them selected.
      {{"ahu", "--supply-flow", "150", "--ifc", earlier},
       "no product is selected for these inputs, so no IFC file was written"},
      {With(kUnit, {"--ifc", missing}), "the IFC file " + missing + " could not be written"},
      {With(kUnit, {"--ifc", pipe}),
       "the IFC file " + pipe + " could not be written: is not a regular file"},
  };
  for (const auto& c : cases) {
    WriteFile(earlier, "earlier");
    const ProcessResult run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(ReadFile(earlier), "earlier");
  }
  struct stat status;
  ASSERT_EQ(stat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // Nothing beside the targets: no temporary file left.
  EXPECT_EQ(DirectoryEntries(dir), (Strings{"earlier.ifc", "pipe.ifc"}));
  for (const std::string& name : {std::string(""), dir, dir + "/"}) {
    const ProcessResult run = Run(With(kUnit, {"--ifc", name}));
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_NE(run.errors.find("--ifc: '" + name + "' is not a file name"), std::string::npos)
        << run.errors;
  }
}

}  // namespace
}  // namespace korrin_test
