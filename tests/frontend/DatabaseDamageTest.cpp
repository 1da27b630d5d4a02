// The product database damaged or replaced between two runs of the program:
// the run reports the file and never crashes, the file itself is left as it
// is, and the user's inputs survive, so that once the file is good again the
// next run shows the same selection as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using DatabaseDamageTest = ProgramFixture;

TEST_F(DatabaseDamageTest, DatabaseDamagedBetweenRunsLosesNothing) {
  const std::string good = ReadFile(ProgramDir() + "/Korrin_19d.qpd");
  const std::string path = MakeTempDir("products") + "/products.qpd";
  WriteFile(path, good);
  const std::vector<std::string> selection = {
      "ahu",    "--database-file",   path,  "--supply-flow", "150", "--extract-flow",
      "140",    "--supply-pressure", "100", "--unit",        "KORRIN 415 QV"};
  const ProcessResult first = Run(selection);
  ASSERT_EQ(first.exitCode, 0) << first.errors;

  std::string pagesOverwritten = good;
  pagesOverwritten.replace(good.size() / 2, 8192, 8192, '\xFF');
  const struct {
    const char* what;
    std::string bytes;
  } damages[] = {
      {"truncated", good.substr(0, 3000)},
      {"pages overwritten", pagesOverwritten},
      {"database of another program", ReadFile(CompileMarkerDatabase("KORRIN 999", "Other"))},
      {"text file", "not a product database\n"},
      {"empty file", ""},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    WriteFile(path, damage.bytes);
    const ProcessResult damaged = Run({"ahu", "--database-file", path});
    EXPECT_TRUE(damaged.exitCode == 0 || damaged.exitCode == 1) << damaged.errors;
    EXPECT_NE(damaged.errors.find(path), std::string::npos) << damaged.errors;
    EXPECT_EQ(ReadFile(path), damage.bytes) << "the file is left as it is";
    EXPECT_NE(StoredSettings().find("AHUIEditSupply_LS=150\n"), std::string::npos);

    WriteFile(path, good);
    const ProcessResult again = Run({"ahu", "--database-file", path});
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(again.output, first.output);
  }
}

}  // namespace
}  // namespace korrin_test
