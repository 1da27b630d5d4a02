// The "controls" member of the dialogs' JSON: the control states the
// library leaves in the record, keyed by the command's own option names, so
// that a page drawing the dialog can grey out what the dialog greys out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MainUIWin/DialogView.h"
#include "frontend/ProgramFixture.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// The option names of a command's help text ("  --type TYPE  ...").
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 4, "  --") != 0) continue;
    options.insert(line.substr(4, line.find(' ', 4) - 4));
  }
  return options;
}

// The AHU selection of the demo database's first family: the one the unit
// type list offers at position 1.
Strings FirstFamilySelection() {
  Strings arguments = kAhuSelection;
  arguments.back() = "KORRIN 410 QC";
  return arguments;
}

class ControlStatesTest : public ProgramFixture {
 protected:
  // Starts again from an empty settings store.
  void ForgetInputs() const { std::filesystem::remove_all(config() + "/Korrin"); }
};

TEST_F(ControlStatesTest, ControlsAreNamedByTheCommandsOptions) {
  for (const char* command : {"ahu", "atd", "cp", "box"}) {
    const ProcessResult help = Run({command, "--help"});
    ASSERT_EQ(help.exitCode, 0) << command;
    const std::set<std::string> options = HelpOptions(help.output);
    ASSERT_GT(options.size(), 5u) << help.output;
    const nlohmann::json controls = RunJson({command})["controls"];
    ASSERT_TRUE(controls.is_object()) << command;
    // Every dialog has the database choice and the placement command.
    for (const char* always : {"database", "database-file", "system", "export"}) {
      EXPECT_TRUE(controls.contains(always)) << command << " " << always;
    }
    for (auto it = controls.begin(); it != controls.end(); ++it) {
      // Connections are plugged one by one: "plug-P2" is --plug P2.
      const std::string option = it.key().compare(0, 6, "plug-P") == 0 ? "plug" : it.key();
      EXPECT_EQ(options.count(option), 1u) << command << ": " << it.key();
      const std::string state = it.value().get<std::string>();
      EXPECT_TRUE(state == "enabled" || state == "disabled" || state == "third")
          << command << ": " << it.key() << " " << state;
    }
  }
}

TEST_F(ControlStatesTest, StatesAreTheOnesTheLastUpdateLeft) {
  const struct {
    const char* why;
    std::vector<Strings> before;  // runs that leave their inputs stored
    Strings run;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"a complete unit selection offers its options and its placement",
       {},
       FirstFamilySelection(),
       {{"unit", "enabled"},
        {"pre-heater", "enabled"},
        {"after-heater", "enabled"},
        {"inspection-side", "enabled"},
        {"silencer", "enabled"},
        {"ceiling-plate", "enabled"},
        {"export", "enabled"}}},
      {"the stored position names the list's 'No unit found!' item, which has no family",
       {FirstFamilySelection()},
       {"ahu", "--supply-flow", "5000"},
       {{"unit", "disabled"},
        {"pre-heater", "disabled"},
        {"after-heater", "disabled"},
        {"inspection-side", "disabled"},
        {"silencer", "disabled"},
        {"ceiling-plate", "disabled"},
        {"supply-flow", "enabled"},
        {"database", "enabled"},
        {"database-file", "enabled"}}},
      {"a height out of range keeps the unit from being placed",
       {FirstFamilySelection()},
       {"ahu", "--height", "10001"},
       {{"height", "enabled"}, {"pre-heater", "enabled"}, {"export", "disabled"}}},
      {"a device without supply flow and user code cannot be placed",
       {},
       {"atd"},
       {{"export", "disabled"}, {"type", "enabled"}, {"orientation", "enabled"}}},
      {"with both it can",
       {},
       {"atd", "--supply-flow", "30", "--user-code", "R1"},
       {{"export", "enabled"}}},
      {"a connection part with both connections plugged cannot be placed",
       {},
       {"cp", "--plug", "P2,P3"},
       {{"export", "disabled"}, {"plug-P2", "enabled"}, {"plug-P3", "enabled"}}},
      {"the small box has one face and six outlets",
       {},
       {"box", "--type", "RDK 12575/6, H=160"},
       {{"f", "disabled"},
        {"fl", "enabled"},
        {"plug-P7", "enabled"},
        {"plug-P8", "disabled"},
        {"reduction-box", "enabled"},
        {"export", "enabled"}}},
      {"the middle box has two faces and ten outlets",
       {},
       {"box", "--type", "RDK 16075/10"},
       {{"f", "enabled"}, {"plug-P11", "enabled"}, {"plug-P12", "disabled"}}},
      {"a box with every outlet plugged cannot be placed",
       {},
       {"box", "--type", "1", "--plug", "P2,P3,P4,P5,P6,P7"},
       {{"export", "disabled"}, {"plug-P2", "enabled"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ForgetInputs();
    for (const Strings& before : c.before) ASSERT_EQ(Run(before).exitCode, 0);
    const nlohmann::json controls = RunJson(c.run)["controls"];
    for (const auto& [option, state] : c.expected) {
      EXPECT_EQ(controls.value(option, "(missing)"), state) << option;
    }
  }
}

// A state the library does not define is never shown as one to offer.
TEST(ControlStateNameTest, OnlyTheLibrarysStatesHaveTheirOwnNames) {
  const struct {
    int32_t state;
    const char* name;
  } cases[] = {
      {1, "enabled"},  {-2, "disabled"}, {-3, "third"},           {0, "disabled"},
      {2, "disabled"}, {-1, "disabled"}, {INT32_MIN, "disabled"},
  };
  for (const auto& c : cases) EXPECT_STREQ(ControlStateName(c.state), c.name) << c.state;
}

}  // namespace
}  // namespace korrin_test
