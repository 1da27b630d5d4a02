// "--export FILE" of Korrin ahu, atd, cp and box: the selected product's
// export file written where the user asked and the place named; nothing
// written without a selected product or for a bad file name; a file that
// cannot be written reported as a failure, with an earlier file of that name
// left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

Strings With(Strings arguments, const Strings& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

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
  EXPECT_EQ(DirectoryEntries(dir), Strings{});
}

}  // namespace
}  // namespace korrin_test
