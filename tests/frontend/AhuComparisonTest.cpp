// "Korrin ahu --compare": every unit type that fits the duty, each one the
// unit that "--unit" selects for the same duty, sorted as asked, and the
// user's stored settings left exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// clang-format off
const Strings kDuty = {
    "--supply-flow", "150", "--extract-flow", "140",
    "--outdoor-pressure", "50", "--supply-pressure", "100",
    "--extract-pressure", "100", "--exhaust-pressure", "50", "--height", "0"};
// clang-format on

Strings Joined(Strings first, const Strings& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

using AhuComparisonTest = ProgramFixture;

// Each row is the unit "--unit" selects, with the duty stored by an earlier
// run or given with the comparison, and with options chosen now; the
// comparison writes nothing to the settings store.
TEST_F(AhuComparisonTest, EveryRowIsTheUnitThatUnitSelectsAndNothingIsStored) {
  const struct {
    const char* what;
    Strings stored;  // the run before the comparison
    Strings given;   // given to the comparison and to each --unit run
    std::size_t rows;
  } cases[] = {
      {"the stored demo duty", Joined(Joined({"ahu"}, kDuty), {"--unit", "KORRIN 415 QV"}), {}, 6},
      {"a duty and options given now",
       Joined(Joined({"ahu"}, kDuty), {"--unit", "KORRIN 420 QV", "--pre-heater", "none"}),
       Joined(kDuty, {"--flow-unit", "m3/h", "--supply-flow", "700", "--extract-flow", "600",
                      "--silencer", "with", "--pre-heater", "electric"}),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run(c.stored).exitCode, 0);
    const std::string before = StoredSettings();
    ASSERT_FALSE(before.empty());
    const nlohmann::json comparison = RunJson(Joined({"ahu", "--compare"}, c.given));
    EXPECT_EQ(StoredSettings(), before) << "the comparison changed the settings store";
    const nlohmann::json units = comparison.value("units", nlohmann::json());
    ASSERT_TRUE(units.is_array());
    ASSERT_FALSE(units.empty());
    if (c.rows != 0) {
      EXPECT_EQ(units.size(), c.rows);
    }
    for (const nlohmann::json& row : units) {
      const std::string family = row["identity"]["familyId"];
      SCOPED_TRACE(family);
      const nlohmann::json single = RunJson(Joined({"ahu", "--unit", family}, c.given));
      ASSERT_EQ(single["selection"]["unitType"], family);
      for (const char* member : {"identity", "operatingPoint", "sound", "connections",
                                 "selection", "accessories"}) {
        EXPECT_EQ(row[member], single[member]) << member;
      }
      // Back to the stored state the comparison started from.
      WriteFile(config() + "/Korrin/registry", before);
    }
  }
}

// A family whose option lists lack an option chosen now is left out, and
// stderr names it; the others show the option.
TEST_F(AhuComparisonTest, UnitTypesWithoutAChosenOptionAreLeftOutAndNamed) {
  const ProcessResult all = Run(Joined({"ahu", "--compare", "--json"}, kDuty));
  ASSERT_EQ(all.exitCode, 0) << all.errors;
  const ProcessResult water =
      Run(Joined({"ahu", "--compare", "--json", "--pre-heater", "water"}, kDuty));
  ASSERT_EQ(water.exitCode, 0) << water.errors;
  const std::size_t allRows = nlohmann::json::parse(all.output)["units"].size();
  const nlohmann::json shown = nlohmann::json::parse(water.output);
  EXPECT_EQ(shown["units"].size() + shown["leftOut"].size(), allRows);
  for (const nlohmann::json& left : shown["leftOut"]) {
    EXPECT_NE(water.errors.find(left["unitType"].get<std::string>() + " is left out: it does not "
                                "offer --pre-heater 'Water heater'"),
              std::string::npos)
        << water.errors;
  }
  for (const nlohmann::json& row : shown["units"]) {
    EXPECT_NE(row["identity"]["modelParameters"].get<std::string>().find("WPH=1"),
              std::string::npos)
        << row["identity"];
  }
}

// Each key orders the rows from the smallest value; the default is sound.
TEST_F(AhuComparisonTest, RowsAreSortedByTheKeyAsked) {
  const struct {
    Strings sort;
    const char* name;
    const char* first;   // JSON pointer of the key's value in a row
    const char* second;  // the other side, whose larger value counts (or "")
  } orders[] = {
      {{}, "sound", "/sound/totalA", ""},
      {{"--sort", "sound"}, "sound", "/sound/totalA", ""},
      {{"--sort=fan-speed"}, "fan-speed", "/operatingPoint/voltage/supply",
       "/operatingPoint/voltage/extract"},
      {{"--sort", "size"}, "size", "/connections/supply/size", ""},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    const nlohmann::json comparison =
        RunJson(Joined(Joined({"ahu", "--compare"}, kDuty), order.sort));
    EXPECT_EQ(comparison["sort"], order.name);
    double previous = -1e9;
    bool keyless = false;
    for (const nlohmann::json& row : comparison["units"]) {
      const nlohmann::json a = row.value(nlohmann::json::json_pointer(order.first), nlohmann::json());
      nlohmann::json b = order.second[0] != 0
                             ? row.value(nlohmann::json::json_pointer(order.second), nlohmann::json())
                             : nlohmann::json();
      if (!a.is_number()) {
        keyless = true;  // rows without the key come last
        continue;
      }
      EXPECT_FALSE(keyless) << "a row with its key after one without";
      const double key = b.is_number() ? std::max(a.get<double>(), b.get<double>()) : a.get<double>();
      EXPECT_GE(key, previous) << row["identity"]["familyId"];
      previous = key;
    }
  }
}

// The text shows one line per unit type under a head, in the chosen
// language.
TEST_F(AhuComparisonTest, TextShowsOneLinePerUnitTypeInTheLanguageShown) {
  const nlohmann::json comparison = RunJson(Joined({"ahu", "--compare"}, kDuty));
  for (const char* language : {"1512", "1503"}) {
    SCOPED_TRACE(language);
    const ProcessResult text =
        Run(Joined({"ahu", "--compare", "--language", language}, kDuty));
    ASSERT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_NE(text.output.find(std::string(language) == "1512" ? "Unit types that fit, sorted by sound"
                                                               : "Passende Gerätetypen, sortiert nach Schall"),
              std::string::npos)
        << text.output;
    std::size_t at = 0;
    for (const nlohmann::json& row : comparison["units"]) {
      const std::string line = row["identity"]["familyId"].get<std::string>() + "  ";
      const std::size_t found = text.output.find("\n" + line, at);
      ASSERT_NE(found, std::string::npos) << line << " in order in\n" << text.output;
      at = found + 1;
    }
  }
}

TEST_F(AhuComparisonTest, RefusedComparisonsSaySoAndChangeNothing) {
  ASSERT_EQ(Run(Joined(Joined({"ahu"}, kDuty), {"--unit", "KORRIN 415 QV"})).exitCode, 0);
  ExpectRefusedWithoutChange({
      {{"ahu", "--compare", "--sort", "loudness"}, 2, "'loudness' is not a sort key"},
      {{"ahu", "--sort", "size"}, 2, "give --compare as well"},
      {{"ahu", "--compare", "--unit", "1"}, 2, "--unit acts on one selected unit"},
      {{"ahu", "--compare", "--export", "out.xml"}, 2, "--export acts on one selected unit"},
      {{"ahu", "--compare", "--report", "out.pdf"}, 2, "--report acts on one selected unit"},
      {{"ahu", "--compare", "--supply-flow", "5000"}, 1,
       "no unit type fits the entered duty and options; there is nothing to compare"},
      {{"ahu", "--compare", "--pre-heater", "steam"}, 1, "--pre-heater 'steam' is not offered"},
  });
}

}  // namespace
}  // namespace korrin_test
