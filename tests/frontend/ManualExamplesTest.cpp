// Every example of the command-line manual (docs/command-line.md) is real
// output: each fenced block that starts with "$ Korrin" is run in order, in
// one fresh settings directory, and its output compared with the block.
// The examples of "atd", "cp", "box" and "model" are run by their
// commands' own tests (they work in the source tree and write files there).
//
// In a block, a line "..." stands for any number of lines, "XXXXXX" for six
// letters or digits (a random file name), and the manual's places are the
// test's: /opt/korrin/bin is the program directory, /home/anna the home of
// the settings and data directories. The update portal is the test portal,
// publishing the demo database as Korrin_20a.qpd.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ManualExamples.h"
#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestPortal.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

struct Example {
  int line;              // of the command in the manual
  Strings arguments;     // after "Korrin"
  Strings expected;      // the output lines
};

Strings Lines(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Example> ManualExamples() {
  const Strings manual = Lines(ReadFile(std::string(KORRIN_SOURCE_DIR) + "/docs/command-line.md"));
  std::vector<Example> examples;
  for (std::size_t i = 0; i + 1 < manual.size(); ++i) {
    if (manual[i] != "```" || manual[i + 1].compare(0, 8, "$ Korrin") != 0) continue;
    Example example;
    example.line = static_cast<int>(i + 2);
    std::size_t at = i + 1;
    std::string command = manual[at].substr(2);
    while (!command.empty() && command.back() == '\\') {
      command.pop_back();
      command += " " + manual[++at];
    }
    example.arguments = ShellWords(command);
    example.arguments.erase(example.arguments.begin());  // "Korrin"
    const std::string name = example.arguments.empty() ? "" : example.arguments[0];
    const bool ownTest =
        name == "atd" || name == "cp" || name == "box" || name == "model";
    for (++at; at < manual.size() && manual[at] != "```"; ++at) example.expected.push_back(manual[at]);
    if (!ownTest) examples.push_back(example);
    i = at;
  }
  return examples;
}

bool LineMatches(const std::string& expected, const std::string& actual) {
  if (expected.size() != actual.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected.compare(i, 6, "XXXXXX") == 0) {
      for (std::size_t k = i; k < i + 6; ++k) {
        if (!std::isalnum(static_cast<unsigned char>(actual[k]))) return false;
      }
      i += 5;
    } else if (expected[i] != actual[i]) {
      return false;
    }
  }
  return true;
}

// Whether actual (from line a on) matches expected (from line e on).
bool Matches(const Strings& expected, std::size_t e, const Strings& actual, std::size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (std::size_t skip = a; skip <= actual.size(); ++skip) {
      if (Matches(expected, e + 1, actual, skip)) return true;
    }
    return false;
  }
  return a < actual.size() && LineMatches(expected[e], actual[a]) &&
         Matches(expected, e + 1, actual, a + 1);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class ManualExamplesTest : public ProgramFixture {};

TEST_F(ManualExamplesTest, EveryExampleIsTheProgramsOutput) {
  TestPortal* portal = SharedPortal();
  ASSERT_NE(portal, nullptr) << "the test portal does not run";
  portal->PublishFile("Korrin_20a.qpd", ReadFile(ProgramDir() + "/Korrin_19d.qpd"));
  PortalBehaviour behaviour;
  behaviour.answer = PortalAnswer({"Korrin_20a.qpd"});
  portal->Configure(behaviour);
  environment_ = {{"KORRIN_PORTAL_URL", portal->BaseUrl()},
                  {"KORRIN_PORTAL_CA_BUNDLE", portal->CaBundle()}};

  const std::vector<Example> examples = ManualExamples();
  ASSERT_GE(examples.size(), 6u);
  for (const Example& example : examples) {
    SCOPED_TRACE("docs/command-line.md:" + std::to_string(example.line));
    const ProcessResult result = Run(example.arguments);
    std::string output = result.output + result.errors;
    output = ReplaceAll(output, ProgramDir(), "/opt/korrin/bin");
    output = ReplaceAll(output, config(), "/home/anna/.config");
    output = ReplaceAll(output, data(), "/home/anna/.local/share");
    EXPECT_TRUE(Matches(example.expected, 0, Lines(output), 0)) << output;
  }
}

}  // namespace
}  // namespace korrin_test
