// "Korrin ahu" on the bundled demo database: the family list, a selection
// with its results, inputs remembered between runs, choices narrowing the
// lists after them, the JSON form, and bad input that changes nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// A reference to the shared selection arguments; a test that adds arguments copies it into its own
// vector first, as the rounding test does.
const Strings& kSelection = kAhuSelection;

// Splits on '\n' with getline, so a trailing newline adds no empty line and a last line without
// one is still kept.
Strings Lines(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Matches whole lines only, so the padding spaces in the expected text must be exact; a line that
// merely contains the text does not count.
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

// The whole numbers after the label of a results line.
std::vector<long> NumbersAfter(const std::string& line, const std::string& label) {
  std::vector<long> numbers;
  std::istringstream in(line.substr(line.find(label) + label.size()));
  // Reading stops at the first token that is not a whole number: "Generation (dB)  48 52 x" gives
  // {48, 52}, and "48.5" gives 48 and then stops at ".5".
  for (long n; in >> n;) numbers.push_back(n);
  return numbers;
}

using AhuCommandTest = ProgramFixture;

TEST_F(AhuCommandTest, WithoutInputsListsEveryDemoFamily) {
  const ProcessResult result = Run({"ahu"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Items are numbered from 1 with two spaces before the name; the "\n" appended in the search
  // makes the name end its line.
  for (std::size_t i = 0; i < kDemoFamilies.size(); ++i) {
    const std::string item = std::to_string(i + 1) + "  " + kDemoFamilies[i];
    EXPECT_NE(result.output.find(item + "\n"), std::string::npos) << item;
  }
  // The JSON list must hold the same family names in the same order as the numbered text list.
  EXPECT_EQ(Texts(RunJson({"ahu"})["lists"]["unitType"]), kDemoFamilies);
}

TEST_F(AhuCommandTest, SelectsAUnitAndRemembersTheInputsForTheNextRun) {
  const ProcessResult first = Run(kSelection);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_TRUE(HasLine(first.output,
                      "          Description                             KORRIN 415 QV R, fan "
                      "speed 70% / 70%,"))
      << first.output;
  EXPECT_TRUE(HasLine(first.output, "          Air flow (l/s)                          150.00"));
  EXPECT_TRUE(HasLine(first.output, "          Air flow (l/s)                          140.00"));
  // The text output pads its columns with spaces only, which is why the expected lines above spell
  // out every space.
  EXPECT_EQ(first.output.find('\t'), std::string::npos);
  // The unit list follows the flows: the largest family cannot deliver them.
  EXPECT_EQ(first.output.find("KORRIN 455 QV"), std::string::npos);

  // A run with no inputs must print exactly what the full selection printed, so the settings store
  // has to carry every flow, pressure and the chosen unit.
  const ProcessResult second = Run({"ahu"});
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(second.output, first.output);
}

TEST_F(AhuCommandTest, PreHeaterChoiceNarrowsTheListsAfterIt) {
  const struct {
    const char* unit;
    const char* preHeater;
    const char* list;
    Strings items;
  } cases[] = {
      // Only the unit with the water pre-heater has one, and it has no
      // silencer option.
      {"KORRIN 415 QV", "water", "silencer", {"Without silencer"}},
      {"KORRIN 415 QV", "water", "afterHeater", {"No heater", "Water heater"}},
      {"KORRIN 415 QV", "none", "silencer", {"Without silencer", "With silencer"}},
      // The electric after-heater comes only with a unit that has a built-in
      // electric pre-heater.
      {"KORRIN 420 QV", "none", "afterHeater", {"No heater", "Water heater"}},
      {"KORRIN 420 QV",
       "electric",
       "afterHeater",
       {"No heater", "Electric heater", "Water heater"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.preHeater + " " + c.list);
    // Each case names its unit and pre-heater explicitly, so the lists checked depend only on that
    // pair.
    nlohmann::json json = RunJson({"ahu", "--unit", c.unit, "--pre-heater", c.preHeater});
    EXPECT_EQ(Texts(json["lists"][c.list]), c.items);
    // The unit given with --unit must stay the selected family after the pre-heater choice.
    EXPECT_EQ(json["identity"]["familyId"], c.unit);
  }
}

TEST_F(AhuCommandTest, JsonCarriesTheSelectionWithRoundedNumbersAndBandArrays) {
  nlohmann::json json = RunJson(kSelection);
  EXPECT_EQ(json["selection"]["state"], "complete");
  EXPECT_EQ(json["selection"]["unitType"], "KORRIN 415 QV");
  for (const char* list : {"unitType", "preHeater", "afterHeater", "inspectionSide", "silencer",
                           "system", "supplyDuct", "outdoorDuct", "extractDuct", "exhaustDuct"}) {
    EXPECT_TRUE(json["lists"][list].is_array()) << list;
  }
  // Exactly one item of the unit list may be marked chosen, and it must be the family that was
  // selected.
  int chosen = 0;
  for (const nlohmann::json& item : json["lists"]["unitType"]) {
    if (item.value("chosen", false)) {
      ++chosen;
      EXPECT_EQ(item.value("text", ""), "KORRIN 415 QV");
    }
  }
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(json["identity"]["id"], "KORRIN 415 QV R");
  EXPECT_EQ(json["identity"]["classId"], "AFA");

  // The entered inputs, echoed in the units of the output.
  EXPECT_EQ(json["units"]["flow"], "l/s");
  EXPECT_EQ(json["inputs"]["supplyFlow"], 150.0);
  EXPECT_EQ(json["inputs"]["exhaustPressure"], 50.0);
  EXPECT_EQ(json["inputs"]["height"], 0.0);
  EXPECT_EQ(json["operatingPoint"]["fanSpeed"]["supply"], 70.0);  // as the description says
  EXPECT_EQ(json["operatingPoint"]["outOfRange"]["supply"], false);
  EXPECT_EQ(json["connections"]["supply"]["flow"], 150.0);
  EXPECT_EQ(json["connections"]["extract"]["flow"], 140.0);
  EXPECT_EQ(json["connections"]["outdoor"]["pressureDemand"], 50.0);
  EXPECT_EQ(json["connections"]["supply"]["size"], 200);

  // Bands in ascending order, their frequencies given once, levels in whole
  // decibels as the results lines show them.
  EXPECT_EQ(json["sound"]["bandsHz"],
            nlohmann::json({63, 125, 250, 500, 1000, 2000, 4000, 8000}));
  const Strings results = json["results"].get<Strings>();
  const struct {
    const char* connection;
    const char* spectrum;
  } connections[] = {{"Supply connection", "supply"},
                     {"Outdoor connection", "outdoor"},
                     {"Extract connection", "extract"},
                     {"Exhaust connection", "exhaust"}};
  for (const auto& c : connections) {
    SCOPED_TRACE(c.connection);
    std::size_t line = 0;
    while (line < results.size() && results[line].find(c.connection) == std::string::npos) ++line;
    while (line < results.size() && results[line].find("Generation (dB)") == std::string::npos) {
      ++line;
    }
    // ASSERT returns from the whole test body, so a connection without a generation line also
    // skips the connections after it.
    ASSERT_LT(line, results.size());
    const std::vector<long> shown = NumbersAfter(results[line], "Generation (dB)");
    const nlohmann::json& spectrum = json["sound"][c.spectrum];
    ASSERT_EQ(spectrum.size(), 8u);
    for (std::size_t band = 0; band < 8; ++band) {
      // The JSON spectrum holds plain doubles; they must equal the whole decibels printed, e.g. a
      // shown 48 must be 48.0 in the JSON, not 48.3.
      EXPECT_EQ(spectrum[band].get<double>(), static_cast<double>(shown[band])) << band;
    }
  }
  EXPECT_EQ(json["sound"]["surroundings"].size(), 8u);
  const double totalA = json["sound"]["totalA"].get<double>();
  EXPECT_GT(totalA, 0.0);
  // A value equal to its own rounding is a whole number of decibels.
  EXPECT_EQ(totalA, std::round(totalA));
  EXPECT_EQ(json["databaseMessage"], "");

  // The text output shows the A-weighted total too.
  char line[64];
  // "%.0f" prints the total without decimals, so a totalA of 38.0 is looked for as "Sound,
  // A-weighted: 38 dB(A)".
  std::snprintf(line, sizeof(line), "Sound, A-weighted: %.0f dB(A)", totalA);
  EXPECT_TRUE(HasLine(Run(kSelection).output, line));
}

// The text of a results line's value after its label ("" when there is none).
std::string ValueAfter(const Strings& results, std::size_t from, const std::string& label) {
  // Takes the first line at or after `from` that holds the label and returns the first
  // whitespace-separated token after it: "Air flow (l/s)   246.60" gives "246.60".
  for (std::size_t line = from; line < results.size(); ++line) {
    const std::size_t at = results[line].find(label);
    if (at == std::string::npos) continue;
    std::istringstream in(results[line].substr(at + label.size()));
    std::string value;
    in >> value;
    return value;
  }
  return "";
}

// Returns results.size() when no line holds the text; ValueAfter then finds nothing and returns
// "".
std::size_t LineOf(const Strings& results, const std::string& text) {
  std::size_t line = 0;
  while (line < results.size() && results[line].find(text) == std::string::npos) ++line;
  return line;
}

TEST_F(AhuCommandTest, JsonNumbersAreRoundedAsTheTextShowsThem) {
  // 246.605 is held as 246.60499...: printed with two decimals it is
  // 246.60, and the JSON must say the same, not 246.61.
  Strings arguments = kSelection;
  // The flow is appended after the selection's own --supply-flow, so the test relies on the later
  // value taking effect.
  arguments.insert(arguments.end(), {"--supply-flow", "246.605"});
  const nlohmann::json json = RunJson(arguments);
  ASSERT_EQ(json["selection"]["state"], "complete");
  const Strings results = json["results"].get<Strings>();
  const std::size_t supply = LineOf(results, "Supply connection");
  EXPECT_EQ(ValueAfter(results, supply, "Air flow (l/s)"), "246.60");
  // Compared as an exact double: the JSON must carry the value already rounded to the two decimals
  // the text shows, not the raw 246.605.
  EXPECT_EQ(json["connections"]["supply"]["flow"], 246.6);
  EXPECT_EQ(json["inputs"]["supplyFlow"], 246.6);
  for (const char* connection : {"supply", "outdoor", "extract", "exhaust"}) {
    SCOPED_TRACE(connection);
    std::string title = connection;
    // The cast to unsigned char keeps toupper within its defined input range; this turns "supply"
    // into "Supply" to match the heading "Supply connection".
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    const std::string shown =
        ValueAfter(results, LineOf(results, title + " connection"), "Pressure demand (Pa)");
    const double demand = json["connections"][connection]["pressureDemand"].get<double>();
    // strtod of the printed text gives the rounded value the JSON must equal; for a text of "N/A"
    // it gives 0.
    EXPECT_EQ(demand, std::strtod(shown.c_str(), nullptr)) << shown;
  }
}

TEST_F(AhuCommandTest, ANegativeComputedPressureDemandIsANumber) {
  // KORRIN 415 QC R delivers 215.22 Pa at 150 l/s on its step 6: an
  // outdoor pressure of 216 Pa, within the step's tolerance, leaves the
  // supply fan a demand of -0.78 Pa.
  const nlohmann::json json =
      RunJson({"ahu", "--supply-flow", "150", "--extract-flow", "140", "--outdoor-pressure",
               "216", "--supply-pressure", "0", "--extract-pressure", "100",
               "--exhaust-pressure", "50", "--height", "0", "--unit", "KORRIN 415 QC"});
  ASSERT_EQ(json["selection"]["state"], "complete");
  // The negative demand must reach the JSON as a number, while the text below shows it as N/A.
  ASSERT_TRUE(json["connections"]["supply"]["pressureDemand"].is_number())
      << json["connections"].dump();
  EXPECT_LT(json["connections"]["supply"]["pressureDemand"].get<double>(), 0.0);
  EXPECT_EQ(json["connections"]["outdoor"]["pressureDemand"], 216.0);
  EXPECT_GT(json["connections"]["extract"]["pressureDemand"].get<double>(), 0.0);
  // The results lines show a demand of 0 or less as N/A.
  const Strings results = json["results"].get<Strings>();
  EXPECT_EQ(ValueAfter(results, LineOf(results, "Supply connection"), "Pressure demand (Pa)"),
            "N/A");

  // Without flows nothing is computed: null, not a number.
  const nlohmann::json cleared = RunJson({"ahu", "--supply-flow", ""});
  // The JSON may leave out the connections entirely; only when it has them must every demand be
  // null.
  if (!cleared["connections"].is_null()) {
    for (const char* connection : {"supply", "outdoor", "extract", "exhaust"}) {
      EXPECT_TRUE(cleared["connections"][connection]["pressureDemand"].is_null()) << connection;
    }
  }
}

TEST_F(AhuCommandTest, RelativePathsAreTakenFromTheUsersDirectory) {
  const std::string file = MakeTempDir("ductwork") + "/systems.xml";
  WriteFile(file, R"(<DuctworkSystems>
  <DuctworkSystem ID="7" Name="SUP-07" TypeID="0" />
  <DuctworkSystem ID="31" Name="ODA-31" TypeID="3" />
</DuctworkSystems>)");
  // Relative to the test process's working directory; the assertion after it makes sure the path
  // really is relative.
  const std::string relative = std::filesystem::relative(file).string();
  ASSERT_NE(relative.front(), '/');
  nlohmann::json json = RunJson({"ahu", "--ductwork-file", relative, "--outdoor-duct", "31"});
  // Both systems appear in file order; the duct lists are filtered by TypeID, with 0 giving the
  // supply duct and 3 the outdoor duct in this data.
  EXPECT_EQ(Texts(json["lists"]["system"]), (Strings{"SUP-07", "ODA-31"}));
  EXPECT_EQ(Texts(json["lists"]["supplyDuct"]), Strings{"SUP-07"});
  ASSERT_EQ(json["lists"]["outdoorDuct"].size(), 1u);
  // Choosing the outdoor duct by its ID, "31", marks ODA-31 as chosen in the single-item list.
  EXPECT_EQ(json["lists"]["outdoorDuct"][0].value("chosen", false), true);
}

TEST_F(AhuCommandTest, BadInputIsRefusedAndChangesNothing) {
  // A successful run first stores a full selection, so each refused run below has settings it
  // could wrongly change.
  ASSERT_EQ(Run(kSelection).exitCode, 0);
  const std::string stored = StoredSettings();
  // A non-empty snapshot makes the comparison after each refused run meaningful.
  ASSERT_NE(stored, "");

  const struct {
    Strings arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"--no-such-option"}, 2, "unknown option '--no-such-option'"},
      {{"--supply-flow", "12x"}, 2, "--supply-flow: '12x' is not a number"},
      {{"--supply-flow", "nan"}, 2, "--supply-flow: 'nan' is not a number"},
      {{"--height", "123456789"}, 2, "--height: '123456789' is too large"},
      {{"--supply-flow", "-5"}, 2, "--supply-flow: '-5' is negative"},
      {{"--exhaust-pressure", "-0.1"}, 2, "--exhaust-pressure: '-0.1' is negative"},
      {{"--extract-flow", "0x10"}, 2, "--extract-flow: '0x10' is not a number"},
      {{"--supply-pressure", "1e308"}, 2, "--supply-pressure: '1e308' is too large"},
      {{"--supply-flow", "1e6", "--flow-unit", "cfm"}, 2, "--supply-flow: '1e6' is too large"},
      {{"--supply-flow", "inf"}, 2, "--supply-flow: 'inf' is not a number"},
      {{"--flow-unit", "gal/min"}, 2, "--flow-unit: 'gal/min' is not a unit"},
      {{"--database", "cloud"}, 2, "--database: expected 'local' or 'portal', not 'cloud'"},
      {{"--language", "english"}, 2, "--language: 'english' is not a language number"},
      {{"--supply-flow"}, 2, "option '--supply-flow' needs a value"},
      {{"--pre-heater", "steam"},
       1,
       "--pre-heater 'steam' is not offered; the choices are 'No heater', 'Electric heater', "
       "'Water heater'"},
      {{"--supply-flow", "100", "--unit", "42"}, 1, "--unit '42' is not offered"},
  };
  // Exit code 2 marks malformed options or values; 1 marks well-formed values that the current
  // lists do not offer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Strings bad = {"ahu"};
    bad.insert(bad.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = Run(bad);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    // A refused run prints nothing on stdout; its message goes only to stderr.
    EXPECT_EQ(result.output, "");
    // Checked after every case, so the first case that stores anything is the one that fails.
    EXPECT_EQ(StoredSettings(), stored);
  }
}

}  // namespace
}  // namespace korrin_test
