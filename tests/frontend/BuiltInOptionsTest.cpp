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

// A run that chooses an option the unit it gives cannot have: the command
// names it in one line, the JSON lists it in chosenMissing, together with
// whether the model parameters carry it, and the plate is never ticked on a
// unit without it.
struct ChosenMissingCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string unit;
  nlohmann::json missing;  // expected chosenMissing
  std::string message;     // expected stderr, "" for none
  std::string plateLine;   // the accessory as the text shows it
  std::string parameter;   // expected in the model parameters
};

const nlohmann::json kCarried = true;

class ChosenMissingTest : public ProgramFixture {
 protected:
  void Expect(const ChosenMissingCase& c) const {
    SCOPED_TRACE(c.name);
    const ProcessResult text = Run(c.arguments);
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_EQ(text.errors, c.message);
    EXPECT_NE(text.output.find("Unit:              " + c.unit + "\n"), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("Accessories:       " + c.plateLine + "\n"), std::string::npos)
        << text.output;

    const nlohmann::json json = RunJson(c.arguments);
    EXPECT_EQ(json.at("chosenMissing"), c.missing);
    const std::string parameters = json.at("identity").at("modelParameters");
    EXPECT_NE(parameters.find(c.parameter), std::string::npos) << parameters;
    ASSERT_EQ(json.at("accessories").size(), 1u);
    const nlohmann::json& plate = json.at("accessories")[0];
    EXPECT_EQ(plate.at("checked"), c.plateLine.find("[x]") != std::string::npos);
    if (!plate.at("builtIn").get<bool>()) {
      EXPECT_EQ(plate.at("checked"), false) << "a plate the unit does not have is ticked";
    }
  }
};

TEST_F(ChosenMissingTest, AChosenOptionTheUnitLacksIsNamedAndNeverShownAsItsOwn) {
  const std::string database = CompileBuiltInOptionsDatabase();
  const std::vector<std::string> family = {"ahu", "--database-file", database, "--unit",
                                           "KORRIN 990 QV"};
  const auto with = [&](std::vector<std::string> choices) {
    choices.insert(choices.begin(), family.begin(), family.end());
    return choices;
  };
  const ChosenMissingCase cases[] = {
      {"the plate wanted on the left-hand unit, which has none: the unit is accepted all "
       "the same, as the plate is not asked",
       with({"--inspection-side", "left", "--pre-heater", "none", "--ceiling-plate", "yes"}),
       "KORRIN 990 QV L",
       {{{"text", "ceiling mounting plate"}, {"inModelParameters", kCarried}}},
       "Korrin ahu: KORRIN 990 QV L has no ceiling mounting plate, although it was chosen; the "
       "model parameters carry it all the same\n",
       "[ ] Ceiling mounting plate",
       "KAT=1;"},
      {"the left side with the electric pre-heater: no unit has both, the right-hand unit "
       "examined last stays",
       with({"--inspection-side", "left", "--pre-heater", "electric", "--ceiling-plate", "yes"}),
       "KORRIN 990 QV R EH K",
       {{{"text", "inspection side on the left"}, {"inModelParameters", kCarried}}},
       "Korrin ahu: KORRIN 990 QV R EH K has no inspection side on the left, although it was "
       "chosen; no unit of KORRIN 990 QV has all the chosen options, so the last one examined is "
       "shown; the model parameters carry it all the same\n",
       "[x] Ceiling mounting plate",
       "TYP=L;"},
      {"all as chosen",
       with({"--inspection-side", "right", "--pre-heater", "electric", "--ceiling-plate", "yes"}),
       "KORRIN 990 QV R EH K", nlohmann::json::array(), "", "[x] Ceiling mounting plate", "KAT=1;"},
  };
  for (const ChosenMissingCase& c : cases) Expect(c);
}

TEST_F(ChosenMissingTest, TheDemoUnitWithoutAChosenHeaterAndPlateSaysSo) {
  // KORRIN 415 QV has the water pre-heater on its right-hand unit only, and
  // the plate on none of its units.
  Expect({"water pre-heater on the left, with the plate",
          {"ahu", "--supply-flow", "150", "--extract-flow", "140", "--supply-pressure", "100",
           "--unit", "KORRIN 415 QV", "--pre-heater", "water", "--inspection-side", "left",
           "--ceiling-plate", "yes"},
          "KORRIN 415 QV L",
          {{{"text", "water pre-heater"}, {"inModelParameters", kCarried}},
           {{"text", "ceiling mounting plate"}, {"inModelParameters", kCarried}}},
          "Korrin ahu: KORRIN 415 QV L has no water pre-heater and no ceiling mounting plate, "
          "although they were chosen; no unit of KORRIN 415 QV has all the chosen options, so the "
          "last one examined is shown; the model parameters carry them all the same\n",
          "[ ] Ceiling mounting plate",
          "WPH=1;EAH=0;WAH=0;KAT=1;"});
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
