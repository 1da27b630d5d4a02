// A value that is not one of an option's fixed words (yes/no, on/off, a
// side, a unit, a route, a language, a rotation, a port) is a usage error
// in every command: exit 2, the option and the value named, nothing shown
// and nothing saved, whether the command checks it before or after the
// product is known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"

namespace korrin_test {
namespace {

using OptionValuesTest = ProgramFixture;

TEST_F(OptionValuesTest, AValueThatIsNotOneOfTheOptionsWordsIsAUsageError) {
  // Stored dialogs of every kind, so that "nothing saved" means something.
  ASSERT_EQ(Run(kAhuSelection).exitCode, 0);
  for (const char* kind : {"atd", "cp", "box"}) ASSERT_EQ(Run({kind}).exitCode, 0) << kind;

  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"ahu", "--ceiling-plate", "maybe"}, "--ceiling-plate: expected yes or no, not 'maybe'"},
      {{"ahu", "--flow-unit", "gallons"}, "--flow-unit: 'gallons' is not a unit"},
      {{"ahu", "--pressure-unit", "bar"}, "--pressure-unit: 'bar' is not a unit"},
      {{"ahu", "--diagram-size", "big"}, "--diagram-size: 'big' is not WIDTHxHEIGHT"},
      {{"atd", "--orientation", "sideways"}, "--orientation: expected left, right, up or down"},
      {{"cp", "--orientation", "sideways"}, "--orientation: expected left, right, up or down"},
      {{"box", "--orientation", "up"}, "--orientation: expected left or right, not 'up'"},
      {{"box", "--f", "maybe"}, "--f: expected on or off, not 'maybe'"},
      {{"box", "--fl", "maybe"}, "--fl: expected on or off, not 'maybe'"},
      {{"box", "--reduction-box", "maybe"}, "--reduction-box: expected on or off, not 'maybe'"},
      {{"model", "--class", "AFA", "--product", "KORRIN 415 QV R", "--transform", "x45", "-o",
        "model.obj"},
       "--transform: unknown rotation 'x45'"},
      {{"ui", "--port", "http"}, "--port: 'http' is not a port number"},
  };
  std::vector<RefusedRun> runs;
  for (const auto& c : cases) runs.push_back({c.arguments, 2, c.message});
  // Every dialog takes the database route and the language alike.
  for (const char* kind : {"ahu", "atd", "cp", "box"}) {
    runs.push_back({{kind, "--database", "cloud"}, 2, "--database: expected 'local' or 'portal'"});
    runs.push_back({{kind, "--language", "english"}, 2, "'english' is not a language number"});
  }
  ExpectRefusedWithoutChange(runs);
  for (const RefusedRun& run : runs) {
    EXPECT_EQ(Run(run.arguments).output, "") << run.arguments[1];
  }
}

}  // namespace
}  // namespace korrin_test
