// The JSON output against its description in docs/ahu-json.md: every member
// the program prints is described there, and every described member is
// printed.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// The heading of the comparison's part of the description; the selection's
// part comes before it.
const char kComparisonHeading[] = "## `Korrin ahu --compare --json`";

// The member paths of the table of one part of the description: "| `a.b` |
// ...".
std::set<std::string> DescribedMembers(bool comparison) {
  std::set<std::string> members;
  std::istringstream in(ReadFile(std::string(KORRIN_SOURCE_DIR) + "/docs/ahu-json.md"));
  bool inComparison = false;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, sizeof(kComparisonHeading) - 1, kComparisonHeading) == 0) inComparison = true;
    if (line.compare(0, 3, "| `") != 0 || inComparison != comparison) continue;
    members.insert(line.substr(3, line.find('`', 3) - 3));
  }
  return members;
}

// Every object member's path; arrays and values end a path.
void CollectMembers(const nlohmann::json& value, const std::string& path,
                    std::set<std::string>* members) {
  if (!path.empty()) members->insert(path);
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    CollectMembers(it.value(), path.empty() ? it.key() : path + "." + it.key(), members);
  }
}

using JsonDescriptionTest = ProgramFixture;

TEST_F(JsonDescriptionTest, OutputHasExactlyTheDescribedMembers) {
  const std::set<std::string> described = DescribedMembers(false);
  ASSERT_GT(described.size(), 20u);
  std::set<std::string> printed;
  CollectMembers(RunJson({"ahu", "--supply-flow", "150", "--extract-flow", "140", "--unit",
                          "KORRIN 415 QV"}),
                 "", &printed);
  EXPECT_EQ(printed, described);

  // Without a selected unit the same top-level members, the unit's null.
  const nlohmann::json none = RunJson({"ahu", "--supply-flow", "5000"});
  ASSERT_EQ(none["selection"]["state"], "no unit fits");
  for (const std::string& member : described) {
    if (member.find('.') != std::string::npos) continue;
    EXPECT_TRUE(none.contains(member)) << member;
  }
  for (const char* member : {"identity", "operatingPoint", "connections", "sound"}) {
    EXPECT_TRUE(none[member].is_null()) << member;
  }
}

// The comparison's members, and in each of its units those of a unit's
// selection.
TEST_F(JsonDescriptionTest, ComparisonHasExactlyTheDescribedMembers) {
  const nlohmann::json comparison = RunJson({"ahu", "--compare", "--supply-flow", "150",
                                             "--extract-flow", "140"});
  std::set<std::string> printed;
  for (auto it = comparison.begin(); it != comparison.end(); ++it) printed.insert(it.key());
  ASSERT_FALSE(comparison["units"].empty());
  for (const nlohmann::json& unit : comparison["units"]) {
    for (auto it = unit.begin(); it != unit.end(); ++it) printed.insert("units[]." + it.key());
  }
  EXPECT_EQ(printed, DescribedMembers(true));
}

}  // namespace
}  // namespace korrin_test
