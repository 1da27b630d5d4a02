// The Korrin program run as a user runs it, each test with its own settings
// store, and what the tests of its commands share: the demo families and
// product databases compiled for a test.
#ifndef KORRIN_TESTS_FRONTEND_PROGRAMFIXTURE_H_
#define KORRIN_TESTS_FRONTEND_PROGRAMFIXTURE_H_

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/Process.h"

namespace korrin_test {

// An air handling unit selection with flows and pressures that every demo
// family but the largest can deliver, of the family KORRIN 415 QV.
// clang-format off
inline const std::vector<std::string> kAhuSelection = {
    "ahu",
    "--supply-flow", "150", "--extract-flow", "140",
    "--outdoor-pressure", "50", "--supply-pressure", "100",
    "--extract-pressure", "100", "--exhaust-pressure", "50",
    "--height", "0", "--unit", "KORRIN 415 QV"};
// clang-format on

// The arguments followed by more.
inline std::vector<std::string> With(std::vector<std::string> arguments,
                                     const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The product codes of the demo database's families, in database order.
extern const std::vector<std::string> kDemoFamilies;

// A product database with the header text header and one family
// (product code code) of one unit; returns its path in a fresh directory.
std::string CompileMarkerDatabase(const std::string& code, const std::string& header = "Korrin");

// A product database with one family, KORRIN 990 QV: the left-hand unit
// KORRIN 990 QV L without heater or plate, then the right-hand unit
// KORRIN 990 QV R EH K with the electric pre-heater and the ceiling
// mounting plate built in. Returns its path in a fresh directory.
std::string CompileBuiltInOptionsDatabase();

// The "text" members of a JSON list of the program.
std::vector<std::string> Texts(const nlohmann::json& list);

// A run the program must refuse: its arguments, the exit code (1 refused,
// 2 usage) and a part of its message on stderr.
struct RefusedRun {
  std::vector<std::string> arguments;
  int exitCode;
  std::string message;
};

class ProgramFixture : public testing::Test {
 protected:
  void SetUp() override;

  // Runs build/bin/Korrin with the arguments, this test's settings store
  // (XDG_CONFIG_HOME) and download directory (XDG_DATA_HOME), the variables
  // of environment_ and the options_.
  ProcessResult Run(const std::vector<std::string>& arguments) const;
  // Runs with --json appended; expects exit 0 and JSON on stdout.
  nlohmann::json RunJson(std::vector<std::string> arguments) const;
  // The settings file of this test ("" while none was written).
  std::string StoredSettings() const;
  // Runs each and expects its exit code and message, and the settings
  // store unchanged.
  void ExpectRefusedWithoutChange(const std::vector<RefusedRun>& runs) const;

  // The settings directory (XDG_CONFIG_HOME) and data directory.
  const std::string& config() const { return config_; }
  const std::string& data() const { return data_; }

  std::vector<std::pair<std::string, std::string>> environment_;
  ProcessOptions options_;

 private:
  std::string config_;
  std::string data_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_FRONTEND_PROGRAMFIXTURE_H_
