// "Korrin ahu" as a person meets it: the chosen unit family kept by its
// product code while the inputs change, plain words when it no longer fits
// or nothing fits, the units people use, and choices in the language shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// clang-format off
const Strings kPressures = {
    "--outdoor-pressure", "50", "--supply-pressure", "100",
    "--extract-pressure", "100", "--exhaust-pressure", "50", "--height", "0"};
// clang-format on

Strings Ahu(const Strings& more) {
  Strings arguments = {"ahu"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The text of the chosen item of a JSON list, or "".
std::string Chosen(const nlohmann::json& list) {
  for (const nlohmann::json& item : list) {
    if (item.value("chosen", false)) return item.value("text", "");
  }
  return "";
}

using AhuSelectionTest = ProgramFixture;

// The unit type is a position in a list the flows filter: the front-end
// selects the chosen family again wherever the rebuilt list puts it, and
// shows no unit when the list no longer offers it.
TEST_F(AhuSelectionTest, ChosenFamilyIsKeptByProductCodeAsTheInputsChange) {
  Strings first = {"--supply-flow", "300", "--extract-flow", "300", "--unit", "KORRIN 430 EC"};
  first.insert(first.end(), kPressures.begin(), kPressures.end());
  nlohmann::json json = RunJson(Ahu(first));
  ASSERT_EQ(json["identity"]["familyId"], "KORRIN 430 EC");
  EXPECT_EQ(Texts(json["lists"]["unitType"]),
            (Strings{"KORRIN 420 QV", "KORRIN 430 EC", "KORRIN 455 QV"}));

  // At 150 l/s the list is longer and position 2 names KORRIN 410 QV.
  json = RunJson(Ahu({"--supply-flow", "150", "--extract-flow", "150"}));
  EXPECT_EQ(json["selection"]["state"], "complete");
  EXPECT_EQ(json["identity"]["familyId"], "KORRIN 430 EC");
  EXPECT_EQ(Chosen(json["lists"]["unitType"]), "KORRIN 430 EC");
  EXPECT_EQ(json["identity"]["id"].get<std::string>().compare(0, 13, "KORRIN 430 EC"), 0);
}

TEST_F(AhuSelectionTest, FamilyThatNoLongerFitsIsNamedWithItsRangeAndNoUnitIsShown) {
  Strings first = {"--supply-flow", "150", "--extract-flow", "140", "--unit", "KORRIN 410 QV"};
  first.insert(first.end(), kPressures.begin(), kPressures.end());
  ASSERT_EQ(RunJson(Ahu(first))["identity"]["familyId"], "KORRIN 410 QV");

  const ProcessResult text = Run(Ahu({"--supply-flow", "300"}));
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  EXPECT_NE(text.output.find("Selection:         the unit type KORRIN 410 QV no longer fits: "
                             "the supply flow 300.00 l/s lies outside its range of 30.00 to "
                             "180.00 l/s\n"),
            std::string::npos)
      << text.output;
  for (const char* hidden : {"Unit:", "Family:", "Results", "KORRIN 430 EC R", "Pre-heater:",
                             "fan speed"}) {
    EXPECT_EQ(text.output.find(hidden), std::string::npos) << hidden;
  }
  nlohmann::json json = RunJson(Ahu({}));
  EXPECT_EQ(json["selection"]["state"], "family no longer fits");
  EXPECT_EQ(json["selection"]["unitType"], "KORRIN 410 QV");
  EXPECT_EQ(Chosen(json["lists"]["unitType"]), "");
  EXPECT_TRUE(json["identity"].is_null());
  EXPECT_TRUE(json["operatingPoint"].is_null());
  EXPECT_EQ(json["results"], nlohmann::json::array());

  // Back within its range, the family is selected again.
  json = RunJson(Ahu({"--supply-flow", "150"}));
  EXPECT_EQ(json["selection"]["state"], "complete");
  EXPECT_EQ(json["identity"]["familyId"], "KORRIN 410 QV");
}

TEST_F(AhuSelectionTest, NothingFitsOrNothingChosenShowsNoUnit) {
  const struct {
    Strings arguments;
    const char* state;
    const char* line;
  } cases[] = {
      {{"--supply-flow", "5000"},
       "no unit fits",
       "Selection:         no unit fits: no unit of the product database can deliver the "
       "entered flows against the entered pressures"},
      {{"--supply-flow", "150"}, "no unit chosen",
       "Selection:         no unit chosen: choose a unit type with --unit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const ProcessResult text = Run(Ahu(c.arguments));
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_NE(text.output.find(std::string(c.line) + "\n"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("Results"), std::string::npos);
    EXPECT_EQ(text.output.find("Unit:"), std::string::npos);
    nlohmann::json json = RunJson(Ahu({}));
    EXPECT_EQ(json["selection"]["state"], c.state);
    EXPECT_TRUE(json["identity"].is_null());
    // Options of a unit that is not selected cannot be chosen.
    const ProcessResult option = Run(Ahu({"--pre-heater", "none"}));
    EXPECT_EQ(option.exitCode, 1);
    EXPECT_NE(option.errors.find("--pre-heater needs a selected unit type"), std::string::npos);
  }
}

TEST_F(AhuSelectionTest, MissingInputsAndAHeightOutOfRangeMakeTheSelectionIncomplete) {
  Strings arguments = {"--supply-flow", "150", "--extract-flow", "140", "--unit", "KORRIN 415 QV"};
  arguments.insert(arguments.end(), kPressures.begin(), kPressures.end());
  ASSERT_EQ(RunJson(Ahu(arguments))["selection"]["state"], "complete");
  const struct {
    Strings arguments;
    const char* reason;
  } cases[] = {
      {{"--height", "10001"}, "the height 10001 mm lies outside -10000 to 10000 mm"},
      {{"--height", "-20000"}, "the height -20000 mm lies outside -10000 to 10000 mm"},
      {{"--height", "0", "--extract-flow", ""}, "the extract flow is not entered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    nlohmann::json json = RunJson(Ahu(c.arguments));
    EXPECT_EQ(json["selection"]["state"], "incomplete");
    EXPECT_EQ(json["selection"]["reasons"], nlohmann::json({c.reason}));
    EXPECT_EQ(json["identity"]["familyId"], "KORRIN 415 QV");  // still shown
  }
}

// Flows in l/s, m³/h or cfm and pressures in Pa or in. wg.: chosen once and
// remembered; the library works in l/s and Pa all the same.
TEST_F(AhuSelectionTest, FlowsAndPressuresInTheUnitsPeopleUse) {
  Strings arguments = {"--flow-unit", "m3/h", "--supply-flow", "540", "--extract-flow", "504",
                       "--unit", "KORRIN 415 QV"};
  arguments.insert(arguments.end(), kPressures.begin(), kPressures.end());
  nlohmann::json json = RunJson(Ahu(arguments));
  EXPECT_EQ(json["units"]["flow"], "m\xC2\xB3/h");
  EXPECT_EQ(json["inputs"]["supplyFlow"], 540.0);
  EXPECT_EQ(json["connections"]["supply"]["flow"], 540.0);
  // The same selection as 150 l/s and 140 l/s.
  EXPECT_EQ(json["operatingPoint"]["fanSpeed"]["supply"], 70.0);

  const ProcessResult text = Run(Ahu({"--pressure-unit", "inwg"}));
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  EXPECT_NE(text.output.find("Supply flow:       540.00 m\xC2\xB3/h\n"), std::string::npos)
      << text.output;
  EXPECT_NE(text.output.find("Supply pressure:   0.401 in. wg.\n"), std::string::npos);
  EXPECT_NE(text.output.find("          Air flow (m\xC2\xB3/h)                         540.00\n"),
            std::string::npos);
  EXPECT_NE(text.output.find("          Pressure demand (in. wg.)               0.201\n"),
            std::string::npos);
  EXPECT_EQ(text.output.find("(l/s)"), std::string::npos);

  json = RunJson(Ahu({"--flow-unit", "cfm", "--pressure-unit", "Pa", "--supply-flow", "100"}));
  EXPECT_EQ(json["inputs"]["supplyFlow"], 100.0);
  EXPECT_EQ(json["inputs"]["supplyPressure"], 100.0);
  EXPECT_EQ(RunJson(Ahu({"--flow-unit", "l/s"}))["inputs"]["supplyFlow"], 47.19);
}

TEST_F(AhuSelectionTest, ChoicesMatchTheShownLanguageAndEnglish) {
  for (const char* choice : {"Water heater", "Warmwasser-Heizregister", "water", "10042"}) {
    SCOPED_TRACE(choice);
    nlohmann::json json =
        RunJson(Ahu({"--language", "1503", "--unit", "KORRIN 415 QV", "--pre-heater", choice}));
    EXPECT_EQ(Chosen(json["lists"]["preHeater"]), "Warmwasser-Heizregister");
  }
  // The labels of the text output are in the chosen language too.
  const ProcessResult german = Run(Ahu({"--supply-flow", "150"}));
  ASSERT_EQ(german.exitCode, 0) << german.errors;
  for (const char* line : {"Zuluftvolumenstrom: 150.00 l/s\n", "\nVorheizregister:  ", "* Warmwasser-Heizregister\n",
                           "Ergebnisse\n", "Lüftungsgerät\n"}) {
    EXPECT_NE(german.output.find(line), std::string::npos) << line << german.output;
  }
}

}  // namespace
}  // namespace korrin_test
