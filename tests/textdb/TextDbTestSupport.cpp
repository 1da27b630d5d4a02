/*
 * Compiles small text databases for tests: each (file name, contents) source is written into a
 * fresh temporary directory, the compiler library turns those files into a data file and an index
 * file in the same directory, and a compile failure becomes a failed expectation that prints every
 * error.
 */
#include "textdb/TextDbTestSupport.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"
#include "textdb/TextDbCompiler.h"

namespace korrin_test {

TextDbPaths CompileFixture(const std::vector<std::pair<std::string, std::string>>& sources) {
  std::string dir = MakeTempDir("textdb");
  std::vector<std::string> paths;
  for (const auto& source : sources) {
    paths.push_back(dir + "/" + source.first);
    WriteFile(paths.back(), source.second);
  }
  // Both outputs sit beside the sources, so each fixture has its own pair.
  TextDbPaths out{dir + "/Fixture.db", dir + "/Fixture.ddq"};
  std::vector<std::string> errors;
  bool ok = korrin_textdb::CompileTextDatabase(paths, out.data, out.index, &errors);
  EXPECT_TRUE(ok) << ::testing::PrintToString(errors);
  // The EXPECT above has already failed the test; default-constructed paths tell the caller there
  // is nothing to open.
  if (!ok) return TextDbPaths();
  return out;
}

TextDbPaths CompileEnglishGermanFixture() {
  return CompileFixture({
      {"en.txt",
       "language = 1512\n"
       "1 = Korrin\n"
       "2 = Ventilation product selection\n"
       "3 = Korrin_Readme.txt\n"
       "100 = English only\n"},
      {"de.txt",
       "language = 1503\n"
       "1 = Korrin\n"
       "2 = Auswahl von Lüftungsprodukten\n"},
  });
}

}  // namespace korrin_test
