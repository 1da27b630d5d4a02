// The launcher hands its start-up values to the front-end unchanged and ends
// with the front-end's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TestEnvironment.h"
#include "win32/CommandLine.h"

namespace {

using korrin_test::ProgramDir;
using korrin_test::ReadFile;
using korrin_test::RunProcess;

// What one probe run reported: its exit code and the three values it wrote, each left empty when
// the probe wrote none.
struct ProbeRun {
  int exitCode;
  std::string previous;
  std::string show;
  std::string commandLine;
};

// Runs the probe with the file to write and the exit code to end with in its environment, then
// reads that file's "name=value" entries.
ProbeRun RunProbe(const std::vector<std::string>& arguments, const std::string& exitCode) {
  std::string out = korrin_test::MakeTempDir("probe") + "/values";
  auto result = RunProcess(ProgramDir() + "/korrin_launcher_probe", arguments,
                           {{"KORRIN_PROBE_OUT", out}, {"KORRIN_PROBE_EXIT", exitCode}});
  ProbeRun run{result.exitCode, "", "", ""};
  std::string values = ReadFile(out);
  auto field = [&](const std::string& name) {
    size_t at = values.find(name + "=");
    if (at == std::string::npos) return std::string();
    at += name.size() + 1;
    // The command value is taken to the end of the file; the other values end at their line's end.
    size_t end = name == "command" ? values.size() : values.find('\n', at);
    return values.substr(at, end - at);
  };
  run.previous = field("previous");
  run.show = field("show");
  run.commandLine = field("command");
  return run;
}

TEST(Launcher, PassesTheCommandLineSoTheFrontEndGetsTheSameArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"ahu"},
      {"ahu", "--supply", "120"},
      {"two words", "tab\there", ""},
      {"quote\"inside", "back\\slash", "trailing\\", "both\\\"mixed"},
  };
  for (const auto& arguments : cases) {
    ProbeRun run = RunProbe(arguments, "0");
    EXPECT_EQ(run.exitCode, 0);
    // Splitting the reported command line again must give back every argument, including an empty
    // one, tabs, quotes and backslashes.
    EXPECT_EQ(SplitCommandLine(run.commandLine.c_str()), arguments);
    EXPECT_EQ(run.previous, "null");
    EXPECT_EQ(run.show, "10");
  }
}

TEST(Launcher, ExitsWithTheFrontEndsResult) {
  // The operating system keeps the low 8 bits of an exit status, so -1
  // arrives as 255.
  const std::vector<std::pair<std::string, int>> cases = {{"0", 0}, {"3", 3}, {"42", 42}, {"-1", 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunProbe({"x"}, c.first).exitCode, c.second) << c.first;
  }
}

TEST(CommandLine, SplitsLikeThePlatformStartUp) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}},
      {"   a   b  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\b", {"a\\b"}},
      {"\"\"", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.first.c_str()), c.second) << c.first;
  }
  // A null command line yields no arguments.
  EXPECT_TRUE(SplitCommandLine(nullptr).empty());
}

}  // namespace
