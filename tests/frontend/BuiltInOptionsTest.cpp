// A unit that has an option built in that the user declined: the command
// says so in one line, and neither its text nor its JSON shows the plate
// declined and ticked at once. The library keeps such a unit when no unit
// of the family is accepted (it keeps the last one examined), and it never
// looks at the plate when it chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"

namespace korrin_test {
namespace {

using BuiltInOptionsTest = ProgramFixture;

TEST_F(BuiltInOptionsTest, ADeclinedOptionBuiltIntoTheUnitIsNamedAndNotTicked) {
  const std::string database = CompileBuiltInOptionsDatabase();
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> declined;  // expected builtInDeclined
    std::string message;                // expected stderr, "" for none
    bool ticked;
  } cases[] = {
      {"no heater, no plate: no right-hand unit is accepted, the last one examined stays",
       {"--pre-heater", "none", "--ceiling-plate", "no"},
       {"electric pre-heater", "ceiling mounting plate"},
       "Korrin ahu: KORRIN 990 QV R EH K has the electric pre-heater and the ceiling mounting "
       "plate built in, although they were declined\n",
       false},
      {"electric pre-heater, no plate: the unit is accepted, the plate is not asked",
       {"--pre-heater", "electric", "--ceiling-plate", "no"},
       {"ceiling mounting plate"},
       "Korrin ahu: KORRIN 990 QV R EH K has the ceiling mounting plate built in, although it "
       "was declined\n",
       false},
      {"electric pre-heater and the plate: all as chosen",
       {"--pre-heater", "electric", "--ceiling-plate", "yes"},
       {},
       "",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"ahu",           "--database-file",   database, "--unit",
                                          "KORRIN 990 QV", "--inspection-side", "right"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult text = Run(arguments);
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_EQ(text.errors, c.message);
    EXPECT_NE(text.output.find("Unit:              KORRIN 990 QV R EH K\n"), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find(std::string("Accessories:       [") + (c.ticked ? "x" : " ") +
                               "] Ceiling mounting plate\n"),
              std::string::npos)
        << text.output;

    const nlohmann::json json = RunJson(arguments);
    EXPECT_EQ(json.at("builtInDeclined"), nlohmann::json(c.declined));
    ASSERT_EQ(json.at("accessories").size(), 1u);
    const nlohmann::json& plate = json.at("accessories")[0];
    EXPECT_EQ(plate.at("checked"), c.ticked);
    EXPECT_EQ(plate.at("builtIn"), true);
    EXPECT_EQ(json.at("inputs").at("ceilingPlate"), c.ticked) << "declined and ticked at once";
  }
}

TEST_F(BuiltInOptionsTest, ADeclinedPlateGivesADemoUnitWithoutIt) {
  const ProcessResult result = Run({"ahu", "--supply-flow", "320", "--extract-flow", "280",
                                    "--unit", "KORRIN 420 QV", "--ceiling-plate", "no"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_NE(result.output.find("Unit:              KORRIN 420 QV R\n"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Accessories:       [ ] Ceiling mounting plate\n"),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace korrin_test
